#pragma once
// How readable a picture is: its mean brightness, and for each look role (hazards, critters,
// pick-ups) how far its silhouettes stand out from what surrounds them on screen. The role's
// pixels come from a mask picture (MakeLookMaskFrame drawn by the renderer); the edge of a
// silhouette is compared: its own pixels within a few pixels of its outline against the
// scene's pixels (no role's) within as many pixels outside it.
#include "engine/render/RenderFrame.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace brv {

struct RoleContrast {
    int pixels = 0;             // of the role on screen; 0: it does not show
    int surroundPixels = 0;
    float luminance = 0.0f;     // mean, 0-255, of the role's band along its outline
    float surround = 0.0f;      // mean, 0-255, of the band around the outline
    // (brighter - darker) / (brighter + darker) of the two means: 0 blends in, 1 is black on white.
    float contrast = 0.0f;
    // How far the two bands' mean colours lie apart in CIE L*a*b* (delta E): hue counts too, so
    // a green gork on grey stone of its own brightness still separates. About 2 is just seen,
    // 10 clearly, 30 and more at a glance.
    float colorDistance = 0.0f;
};

struct LookMeasure {
    float meanBrightness = 0.0f;  // 0-255, the mean of R, G and B over the picture
    std::array<RoleContrast, kLookRoles> roles{};  // Scenery's entry stays empty
    std::string ToJson() const;
};

// The frame drawn flat: every mesh of a role in that role's key colour, everything else black,
// without lights, fog, particles or interface, so each pixel says which role shows there.
RenderFrame MakeLookMaskFrame(const RenderFrame& frame);
glm::vec3 LookMaskColor(LookRole role);

// `rgb` and `mask` are RGB rows of the same `size`; `ring` is the surround's width in pixels.
LookMeasure MeasureLook(const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& mask, glm::ivec2 size,
                        int ring);

}  // namespace brv

#pragma once
// Draws a RenderFrame with OpenGL 3.3 core into the current framebuffer.
// Needs a current context for its whole life.
#include "engine/desktop/GlMeshSet.h"
#include "engine/desktop/GlOverlay.h"
#include "engine/desktop/GlParticles.h"
#include "engine/desktop/GlProgram.h"
#include "engine/desktop/GlTextureSet.h"
#include "engine/render/RenderFrame.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace brv {

class GlRenderer {
public:
    bool Init(const std::string& fontPath, std::string* error);
    void Render(const RenderFrame& frame, glm::ivec2 framebufferSize);

    // Colour of the current framebuffer as RGB rows from the top (what a PNG wants).
    std::vector<uint8_t> ReadPixelsTopDown(glm::ivec2 size) const;

private:
    struct LitUniforms {
        GLint model, normalMatrix, viewProjection, uvScale, uvOffset;
        GLint color, emissive, unlit, textured;
        GLint sunToLight, sunColor, ambient;
        GLint pointPosition, pointColor, pointRange, lightCount, lightIndex;
        GLint cameraPosition, fogEnabled, fogColor, fogRange;
    };
    void SetFrameUniforms(const RenderFrame& frame, const glm::mat4& viewProjection);
    void DrawItems(const std::vector<const DrawItem*>& items);

    GlProgram lit;
    LitUniforms u{};
    GlMeshSet meshes;
    GlTextureSet textures;
    GlParticles particles;
    GlOverlay overlay;
    std::vector<PointLight> frameLights;
    std::vector<const DrawItem*> opaque, blended;
};

}  // namespace brv

#pragma once
// Draws a RenderFrame with OpenGL 3.3 core into the current framebuffer.
// Needs a current context for its whole life.
#include "engine/desktop/GlImageLayer.h"
#include "engine/desktop/GlMeshSet.h"
#include "engine/desktop/GlOverlay.h"
#include "engine/desktop/GlParticles.h"
#include "engine/desktop/GlProgram.h"
#include "engine/desktop/GlShadowMap.h"
#include "engine/desktop/GlTextureSet.h"
#include "engine/desktop/GlUiLayers.h"
#include "engine/render/RenderFrame.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace brv {

class GlRenderer {
public:
    // Without `sunShadows` the sun lights everything it faces.
    bool Init(const std::string& fontPath, bool sunShadows, std::string* error);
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
        GLint shadowsEnabled, shadowMatrix;
    };
    // A draw with its world bounding sphere and view depth.
    struct Placed {
        const DrawItem* item;
        glm::vec3 centre;
        float radius;
        float depth;
    };
    // The scene as one camera sees it, into the bound framebuffer.
    void RenderScene(const RenderFrame& frame, const CameraView& camera, glm::ivec2 size);
    void SetFrameUniforms(const RenderFrame& frame, const CameraView& camera, const glm::mat4& viewProjection);
    void DrawItems(const std::vector<Placed>& items);

    GlProgram lit;
    LitUniforms u{};
    GlMeshSet meshes;
    GlTextureSet textures;
    GlParticles particles;
    GlOverlay overlay;
    GlUiLayers uiLayers;
    GlImageLayer images;
    std::unique_ptr<GlShadowMap> shadowMap;
    std::vector<PointLight> frameLights;
    std::vector<Placed> opaque, blended;
    std::vector<const DrawItem*> casters;
};

}  // namespace brv

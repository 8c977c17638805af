#pragma once
// Draws a RenderFrame with OpenGL 3.3 core into the current framebuffer.
// Needs a current context for its whole life.
#include "engine/desktop/DrawPlan.h"
#include "engine/desktop/GlImageLayer.h"
#include "engine/desktop/GlMeshSet.h"
#include "engine/desktop/GlOverlay.h"
#include "engine/desktop/GlParticles.h"
#include "engine/desktop/GlProgram.h"
#include "engine/desktop/GlShaders.h"
#include "engine/desktop/GlShadowMap.h"
#include "engine/desktop/GlTextureSet.h"
#include "engine/desktop/GlUiLayers.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderQuality.h"

#include <glm/glm.hpp>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace brv {

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Without `sunShadows` the sun lights everything it faces (at every quality).
    bool Init(const std::string& fontPath, bool sunShadows, std::string* error);
    void Render(const RenderFrame& frame, glm::ivec2 framebufferSize);

    // Takes effect from the next frame.
    void SetQuality(RenderQuality level) { quality = level; }
    RenderQuality Quality() const { return quality; }
    // Repeated shapes drawn as instances (on unless switched off to compare pictures).
    void SetInstancing(bool on) { instancing = on; }
    const RenderStats& LastStats() const { return stats; }

    // Colour of the current framebuffer as RGB rows from the top (what a PNG wants).
    std::vector<uint8_t> ReadPixelsTopDown(glm::ivec2 size) const;

private:
    // One build of the lit program: 0 to maxLightsPerDraw point lights, or unlit.
    struct LitProgram {
        GlProgram program;
        GLint model, normalMatrix, viewProjection, uvScale, uvOffset;
        GLint color, emissive, textured;
        GLint sunToLight, sunColor, ambient;
        GLint pointPosition, pointColor, pointInverseRange;
        GLint cameraPosition, fogEnabled, fogColor, fogRange;
        GLint toneMapping, exposure, rim;
        GLint shadowsEnabled, shadowMatrix;
        uint64_t frameSet = 0;  // the frame whose shared values it holds
    };
    static constexpr int kUnlitProgram = shaders::maxLightsPerDraw + 1;
    static constexpr int kProgramsPerKind = kUnlitProgram + 1;
    // Repeats drawn as instances of one draw from this many copies on.
    static constexpr int kMinInstances = 2;
    // What every draw of a frame shares.
    struct FrameValues {
        glm::mat4 viewProjection, shadowMatrix;
        glm::vec3 toSun, sunColor, cameraPosition;
        bool shadows;
    };
    bool BuildPrograms(std::string* error);
    void UseProgram(int index, const RenderFrame& frame);
    // `runs`: the lengths of the runs of `items` that share everything but their place (see
    // DrawPlan); null when each item goes out on its own.
    void DrawItems(const std::vector<PlannedDraw>& items, const std::vector<int>* runs, const RenderFrame& frame);
    bool EnsureSceneTarget(glm::ivec2 size);
    void UpdateShadowMap();
    // The scene as `camera` sees it into the bound framebuffer, `sceneSize` pixels drawn with
    // the shape of `aspectSize`.
    void RenderScene(const RenderFrame& frame, const CameraView& camera, glm::ivec2 sceneSize, glm::ivec2 aspectSize);

    // One build per number of point lights and unlit, then the same again for instanced draws.
    std::array<LitProgram, 2 * kProgramsPerKind> programs;
    bool instancing = true;
    GLuint instanceBuffer = 0;
    std::vector<glm::mat4> instanceModels;
    GlMeshSet meshes;
    GlTextureSet textures;
    GlParticles particles;
    GlOverlay overlay;
    GlUiLayers uiLayers;
    GlImageLayer images;
    bool sunShadows = false;
    std::unique_ptr<GlShadowMap> shadowMap;
    RenderQuality quality = RenderQuality::High;
    RenderStats stats;
    uint64_t frameNumber = 0;
    FrameValues shared{};
    DrawPlan plan;
    // The scene is drawn here when it is smaller than the window, then scaled up.
    // A texture drawn with our own shader: the driver's scaling blit is many times slower
    // on software GL.
    GLuint sceneFramebuffer = 0, sceneColor = 0, sceneDepth = 0, emptyVertexArray = 0;
    GlProgram upscale;
    glm::ivec2 sceneTargetSize{0};
};

}  // namespace brv

#pragma once
// A sun shadow map over the stretch of world just ahead of the camera. One depth pass of the
// casters; the lit shader samples it with the hardware's 2x2 comparison filter.
#include "engine/desktop/GlMeshSet.h"
#include "engine/desktop/GlProgram.h"
#include "engine/render/RenderFrame.h"

#include "engine/desktop/GlApi.h"
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace brv {

// The sun's view-projection for the region around `focus`, snapped to whole texels so
// the shadow edges do not crawl while the camera moves.
glm::mat4 SunShadowMatrix(glm::vec3 sunDirection, glm::vec3 focus, float radius, int resolution);

class GlShadowMap {
public:
    static constexpr float radius = 16.0f;  // world units around the focus point

    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    // `size`: texels on a side.
    bool Init(int size, std::string* error);
    int Resolution() const { return resolution; }
    // The sun's view-projection for this frame, centred a little ahead of the camera.
    glm::mat4 LightViewProjection(const RenderFrame& frame) const;
    // Renders the casters' depth; returns the matrix that maps world positions into the map (0..1).
    glm::mat4 Render(const glm::mat4& lightViewProjection, const std::vector<const DrawItem*>& casters,
                     GlMeshSet& meshes);
    GLuint Texture() const { return depthTexture; }

private:
    GlProgram program;
    GLint lightViewProjectionLocation = -1, modelLocation = -1;
    GLuint framebuffer = 0, depthTexture = 0;
    int resolution = 512;
};

}  // namespace brv

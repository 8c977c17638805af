#pragma once
// Particles as camera-facing soft discs, blended additively over the scene.
#include "engine/desktop/GlProgram.h"
#include "engine/render/RenderFrame.h"

#include "engine/desktop/GlApi.h"
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace brv {

class GlParticles {
public:
    GlParticles() = default;
    ~GlParticles();
    GlParticles(const GlParticles&) = delete;
    GlParticles& operator=(const GlParticles&) = delete;

    bool Init(std::string* error);
    // `share`: the part of the particles drawn, spread evenly over the list.
    void Draw(const RenderFrame& frame, const glm::mat4& viewProjection, float share = 1.0f);

private:
    struct Vertex {
        glm::vec3 position;
        glm::vec2 corner;
        glm::vec4 color;
    };
    GlProgram program;
    // GL silently ignores a uniform set at location -1, which is also what a lookup returns for an
    // inactive name.
    GLint viewProjectionLocation = -1, cameraLocation = -1, fogEnabledLocation = -1, fogRangeLocation = -1;
    GLuint vao = 0, vbo = 0;
    // Refilled by Draw; kept as a member so its memory is reused.
    std::vector<Vertex> vertices;
};

}  // namespace brv

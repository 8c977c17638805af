/*
 * Turns the frame's particles into camera-facing squares on the CPU and draws them all in one
 * call, adding their colour to what is already there. Init records the vertex layout once; Draw
 * rebuilds the vertex list, uploads it and sets the blend state. It belongs after the solid
 * geometry, since it tests against that depth without writing its own.
 */
#include "engine/desktop/GlParticles.h"

#include "engine/desktop/GlShaders.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace brv {

GlParticles::~GlParticles() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
}

bool GlParticles::Init(std::string* error) {
    if (!program.Build("particles", shaders::particleVertex, shaders::particleFragment, error)) return false;
    viewProjectionLocation = program.Uniform("uViewProjection");
    cameraLocation = program.Uniform("uCameraPosition");
    fogEnabledLocation = program.Uniform("uFogEnabled");
    fogRangeLocation = program.Uniform("uFogRange");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (const void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (const void*)offsetof(Vertex, corner));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (const void*)offsetof(Vertex, color));
    glBindVertexArray(0);
    return true;
}

void GlParticles::Draw(const RenderFrame& frame, const glm::mat4& viewProjection, float share) {
    if (frame.particles.empty()) return;
    // Rotating a vector this way assumes a unit quaternion; any other length would distort the two
    // axes.
    const glm::quat facing = glm::normalize(frame.camera.rotation);
    const glm::vec3 right = facing * glm::vec3(1, 0, 0);
    const glm::vec3 up = facing * glm::vec3(0, 1, 0);
    vertices.clear();
    vertices.reserve(frame.particles.size() * 6);
    share = std::clamp(share, 0.0f, 1.0f);
    double kept = 0.0;
    for (const Particle& p : frame.particles) {
        // Every particle adds its share; one is drawn each time the sum passes a whole one.
        const double before = kept;
        kept += share;
        // With a share of 0.25 the sum goes 0.25, 0.5, 0.75, 1.0, so every fourth particle is
        // drawn; with 1 none is left out.
        if (std::floor(kept) == std::floor(before)) continue;
        // Tested after the count, so an invisible particle still uses up its turn.
        if (p.size <= 0.0f || p.color.a <= 0.0f) continue;
        glm::vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
        Vertex a{p.position - r - u, {-1, -1}, p.color};
        Vertex b{p.position + r - u, {1, -1}, p.color};
        Vertex c{p.position + r + u, {1, 1}, p.color};
        Vertex d{p.position - r + u, {-1, 1}, p.color};
        // Triangles a-b-c and a-c-d share the diagonal, six vertices in all, as reserved above.
        vertices.insert(vertices.end(), {a, b, c, a, c, d});
    }
    if (vertices.empty()) return;

    program.Use();
    glUniformMatrix4fv(viewProjectionLocation, 1, GL_FALSE, &viewProjection[0][0]);
    glUniform3fv(cameraLocation, 1, &frame.camera.position[0]);
    glUniform1i(fogEnabledLocation, frame.fog.enabled ? 1 : 0);
    glUniform2f(fogRangeLocation, frame.fog.start, frame.fog.end);
    glEnable(GL_DEPTH_TEST);
    // Without depth writes, overlapping particles do not cut holes in one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Adding gives the same sum in either order, so the particles need no sorting.
    glBlendFunc(GL_ONE, GL_ONE);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // The mask also governs glClear, so leaving it off could block a later depth clear.
    glDepthMask(GL_TRUE);
}

}  // namespace brv

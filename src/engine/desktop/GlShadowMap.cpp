/*
 * Draws the scene's depth from the sun's side into a square texture and hands back the matrix that
 * finds a world position in it. Init has to succeed first, with the GL context current. Each frame
 * LightViewProjection then fits an orthographic box ahead of the camera, and its result goes into
 * Render with the casters. Render leaves framebuffer 0 bound, the viewport at the map's size and
 * face culling off, so the caller sets its own target state afterwards.
 */
#include "engine/desktop/GlShadowMap.h"

#include <glm/gtc/matrix_transform.hpp>
#include <algorithm>
#include <cmath>

namespace brv {
namespace {

const char* const depthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
uniform mat4 uModel;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

// Empty because depth is written without it and the framebuffer has no colour attachment.
const char* const depthFragment = R"(
void main() {}
)";

}  // namespace

glm::mat4 SunShadowMatrix(glm::vec3 sunDirection, glm::vec3 focus, float radius, int resolution) {
    // Normalizing a zero vector would fill the matrix with NaN, so a missing direction counts as
    // straight down.
    glm::vec3 dir = glm::dot(sunDirection, sunDirection) > 0.0f ? glm::normalize(sunDirection) : glm::vec3(0, -1, 0);
    // lookAt needs an up vector that is not parallel to the view, so a nearly vertical sun uses Z.
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Reaches four radii to either side of the focus, so tall or distant casters between the sun
    // and the region are still drawn.
    const float depthRange = radius * 4.0f;
    // The eye stays at the origin, so this view only rotates. All camera movement ends up in the
    // projection's bounds, where it can be snapped.
    glm::mat4 view = glm::lookAt(glm::vec3(0.0f), dir, up);
    // Snap the focus in the light's plane to the texel grid.
    glm::vec3 inLight = glm::vec3(view * glm::vec4(focus, 1.0f));
    // With radius 16 and 512 texels this is 0.0625 units; a focus at x = 10.1 snaps down to
    // 10.0625.
    const float texel = 2.0f * radius / float(resolution);
    inLight.x = std::floor(inLight.x / texel) * texel;
    inLight.y = std::floor(inLight.y / texel) * texel;
    // The light looks along -z, hence the negated depth. A negative near plane is fine in an
    // orthographic projection.
    glm::mat4 projection = glm::ortho(inLight.x - radius, inLight.x + radius, inLight.y - radius, inLight.y + radius,
                                      -inLight.z - depthRange, -inLight.z + depthRange);
    return projection * view;
}

GlShadowMap::~GlShadowMap() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (depthTexture) glDeleteTextures(1, &depthTexture);
}

bool GlShadowMap::Init(int size, std::string* error) {
    // The lower bound also keeps the texel size from dividing by zero.
    resolution = std::max(size, 16);
    if (!program.Build("shadow depth", depthVertex, depthFragment, error)) return false;
    lightViewProjectionLocation = program.Uniform("uLightViewProjection");
    modelLocation = program.Uniform("uModel");

    glGenTextures(1, &depthTexture);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a sampler2DShadow fetch return the comparison, 1 where the fragment is no farther from
    // the sun than the stored depth, instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    // Without colour attachments, draw and read buffers must be off or the framebuffer may count
    // as incomplete.
    const GLenum noColour = GL_NONE;
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete && error) *error = "shadow map framebuffer is incomplete";
    return complete;
}

glm::mat4 GlShadowMap::LightViewProjection(const RenderFrame& frame) const {
    // The camera looks along its local +z; the focus lies 9.6 units ahead, so little of the map is
    // spent behind the viewer.
    glm::vec3 forward = glm::normalize(frame.camera.rotation) * glm::vec3(0, 0, 1);
    glm::vec3 focus = frame.camera.position + forward * (radius * 0.6f);
    return SunShadowMatrix(frame.sun.direction, focus, radius, resolution);
}

glm::mat4 GlShadowMap::Render(const glm::mat4& lightViewProjection, const std::vector<const DrawItem*>& casters,
                              GlMeshSet& meshes) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, resolution, resolution);
    // glClear obeys the depth mask, so with writes off the previous depths would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // open shapes (planes) cast too
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the sun, more on steep slopes, so surfaces do not shadow
    // themselves. It is switched off again below so that later draws are not shifted.
    glPolygonOffset(2.0f, 4.0f);
    program.Use();
    glUniformMatrix4fv(lightViewProjectionLocation, 1, GL_FALSE, &lightViewProjection[0][0]);
    for (const DrawItem* item : casters) {
        glUniformMatrix4fv(modelLocation, 1, GL_FALSE, &item->model[0][0]);
        meshes.Draw(*item);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Column by column, this halves x, y and z and adds 0.5, taking clip -1..1 to 0..1. The shader
    // needs no divide, as w stays 1 in an orthographic projection.
    const glm::mat4 toTexture{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    return toTexture * lightViewProjection;
}

}  // namespace brv

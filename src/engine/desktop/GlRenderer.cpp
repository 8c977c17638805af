#include "engine/desktop/GlRenderer.h"

#include "engine/desktop/CameraMatrices.h"
#include "engine/desktop/Frustum.h"
#include "engine/desktop/GlShaders.h"
#include "engine/desktop/LightSelection.h"

#include <algorithm>

namespace brv {

bool GlRenderer::Init(const std::string& fontPath, bool sunShadows, std::string* error) {
    if (!lit.Build("lit", shaders::litVertex, shaders::litFragment, error)) return false;
    GLuint p = lit.Id();
    auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    u = {at("uModel"),         at("uNormalMatrix"),  at("uViewProjection"), at("uUvScale"),
         at("uUvOffset"),      at("uColor"),         at("uEmissive"),       at("uUnlit"),
         at("uTextured"),      at("uSunToLight"),    at("uSunColor"),       at("uAmbient"),
         at("uPointPosition"), at("uPointColor"),    at("uPointRange"),     at("uLightCount"),
         at("uLightIndex"),    at("uCameraPosition"), at("uFogEnabled"),    at("uFogColor"),
         at("uFogRange"),      at("uShadowsEnabled"), at("uShadowMatrix")};
    lit.Use();
    glUniform1i(at("uTexture"), 0);
    glUniform1i(at("uShadowMap"), 1);
    glUniform1i(u.shadowsEnabled, 0);
    meshes.Upload();
    if (!particles.Init(error)) return false;
    if (!overlay.Init(fontPath, error)) return false;
    if (!uiLayers.Init(error)) return false;
    if (!images.Init(error)) return false;
    if (sunShadows) {
        shadowMap = std::make_unique<GlShadowMap>();
        if (!shadowMap->Init(error)) return false;
    }
    return true;
}

void GlRenderer::SetFrameUniforms(const RenderFrame& frame, const CameraView& camera, const glm::mat4& viewProjection) {
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glm::vec3 toSun = -frame.sun.direction;
    toSun = glm::dot(toSun, toSun) > 0.0f ? glm::normalize(toSun) : glm::vec3(0, 1, 0);
    glm::vec3 sunColor = frame.sun.color * frame.sun.intensity;
    glUniform3fv(u.sunToLight, 1, &toSun[0]);
    glUniform3fv(u.sunColor, 1, &sunColor[0]);
    glUniform3fv(u.ambient, 1, &frame.sun.ambient[0]);
    glUniform3fv(u.cameraPosition, 1, &camera.position[0]);
    glUniform1i(u.fogEnabled, frame.fog.enabled ? 1 : 0);
    glUniform3fv(u.fogColor, 1, &frame.fog.color[0]);
    glUniform2f(u.fogRange, frame.fog.start, frame.fog.end);

    frameLights = SelectFrameLights(frame.pointLights, camera.position, shaders::maxPointLights);
    glm::vec3 positions[shaders::maxPointLights], colors[shaders::maxPointLights];
    float ranges[shaders::maxPointLights];
    for (size_t i = 0; i < frameLights.size(); ++i) {
        positions[i] = frameLights[i].position;
        colors[i] = frameLights[i].color * frameLights[i].intensity;
        ranges[i] = frameLights[i].range;
    }
    if (!frameLights.empty()) {
        GLsizei n = GLsizei(frameLights.size());
        glUniform3fv(u.pointPosition, n, &positions[0][0]);
        glUniform3fv(u.pointColor, n, &colors[0][0]);
        glUniform1fv(u.pointRange, n, ranges);
    }
}

void GlRenderer::DrawItems(const std::vector<Placed>& items) {
    bool clockwise = true;
    glFrontFace(GL_CW);
    for (const Placed& placed : items) {
        const DrawItem& item = *placed.item;
        const glm::mat4& model = item.model;
        glm::mat3 linear{model};
        // A mirroring transform turns the winding around.
        bool mirrored = glm::determinant(linear) < 0.0f;
        if (mirrored == clockwise) {
            clockwise = !mirrored;
            glFrontFace(clockwise ? GL_CW : GL_CCW);
        }
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        glUniformMatrix4fv(u.model, 1, GL_FALSE, &model[0][0]);
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);

        const Material& m = item.material;
        GLuint texture = textures.Get(m.texture);
        glUniform1i(u.textured, texture ? 1 : 0);
        if (texture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            glUniform2fv(u.uvScale, 1, &m.textureScale[0]);
            glUniform2fv(u.uvOffset, 1, &m.textureOffset[0]);
        }
        glUniform4fv(u.color, 1, &m.color[0]);
        glUniform3fv(u.emissive, 1, &m.emissive[0]);
        glUniform1i(u.unlit, m.unlit ? 1 : 0);

        if (!m.unlit) {
            std::vector<int> touching = LightsTouchingSphere(frameLights, placed.centre, placed.radius);
            glUniform1i(u.lightCount, GLint(touching.size()));
            if (!touching.empty()) glUniform1iv(u.lightIndex, GLsizei(touching.size()), touching.data());
        }
        meshes.Draw(item.shape);
    }
    glFrontFace(GL_CW);
}

void GlRenderer::Render(const RenderFrame& frame, glm::ivec2 framebufferSize) {
    glm::ivec2 size = glm::max(framebufferSize, glm::ivec2(1));
    GLint screenFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screenFramebuffer);
    for (const OffscreenView& view : frame.offscreenViews) {
        images.BindTarget(view.target);
        RenderScene(frame, view.camera, view.target.size);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screenFramebuffer));
    RenderScene(frame, frame.camera, size);
    overlay.Draw(frame, size);
    for (const ImageOverlay& image : frame.imageOverlays) images.Draw(image, size);
    images.Keep(frame);
    uiLayers.Draw(frame.ui, size);
}

void GlRenderer::RenderScene(const RenderFrame& frame, const CameraView& camera, glm::ivec2 size) {
    const glm::mat4 view = CameraViewMatrix(camera);
    const glm::mat4 viewProjection = CameraProjectionMatrix(camera, float(size.x) / float(size.y)) * view;
    const Frustum cameraFrustum(viewProjection);
    const bool wantShadows = shadowMap && frame.sun.intensity > 0.0f;
    const glm::mat4 lightViewProjection = wantShadows ? GlShadowMap::LightViewProjection(frame) : glm::mat4(1.0f);
    const Frustum lightFrustum(lightViewProjection);

    // Opaque things front to back so the depth test rejects hidden fragments early;
    // see-through ones afterwards, back to front.
    opaque.clear();
    blended.clear();
    casters.clear();
    for (const DrawItem& item : frame.items) {
        if (item.material.color.a <= 0.0f) continue;
        glm::mat3 linear{item.model};
        float scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
        Placed placed{&item, glm::vec3(item.model[3]), GlMeshSet::BoundingRadius(item.shape) * scale, 0.0f};
        const bool solid = item.material.color.a >= 0.999f;
        if (wantShadows && solid && item.castsShadow && lightFrustum.IntersectsSphere(placed.centre, placed.radius))
            casters.push_back(&item);
        if (!cameraFrustum.IntersectsSphere(placed.centre, placed.radius)) continue;
        placed.depth = (view * glm::vec4(placed.centre, 1.0f)).z;
        (solid ? opaque : blended).push_back(placed);
    }
    std::sort(opaque.begin(), opaque.end(), [](const Placed& a, const Placed& b) { return a.depth < b.depth; });
    std::sort(blended.begin(), blended.end(), [](const Placed& a, const Placed& b) { return a.depth > b.depth; });

    const bool shadows = wantShadows && !casters.empty();
    glm::mat4 shadowMatrix{1.0f};
    if (shadows) shadowMatrix = shadowMap->Render(lightViewProjection, casters, meshes);

    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    const glm::vec4& clear = camera.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    lit.Use();
    SetFrameUniforms(frame, camera, viewProjection);
    glUniform1i(u.shadowsEnabled, shadows ? 1 : 0);
    glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, &shadowMatrix[0][0]);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap->Texture() : 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawItems(opaque);
    if (!blended.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        DrawItems(blended);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);

    particles.Draw(frame, viewProjection);
}

std::vector<uint8_t> GlRenderer::ReadPixelsTopDown(glm::ivec2 size) const {
    if (size.x <= 0 || size.y <= 0) return {};
    std::vector<uint8_t> bottomUp(size_t(size.x) * size.y * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = size_t(size.x) * 3;
    for (int y = 0; y < size.y; ++y)
        std::copy_n(&bottomUp[size_t(size.y - 1 - y) * row], row, &topDown[size_t(y) * row]);
    return topDown;
}

}  // namespace brv

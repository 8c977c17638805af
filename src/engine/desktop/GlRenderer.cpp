/*
 * Draws a whole frame: the off-screen views, the main scene, then the overlays and interface at
 * full size. Render chooses the target and size and calls RenderScene for each view. RenderScene
 * builds the plan, renders the shadow map, fills the shared values and hands the sorted lists to
 * DrawItems, which picks a program per run through UseProgram. Init must have succeeded first. The
 * plan and the shared values are members overwritten by each view, so nothing from one view may be
 * kept for the next.
 */
#include "engine/desktop/GlRenderer.h"

#include <algorithm>
#include <cmath>

namespace brv {

// Members that hold GL objects free theirs after this body, so the context has to outlive the
// whole renderer.
GlRenderer::~GlRenderer() {
    if (sceneFramebuffer) glDeleteFramebuffers(1, &sceneFramebuffer);
    if (sceneColor) glDeleteTextures(1, &sceneColor);
    if (emptyVertexArray) glDeleteVertexArrays(1, &emptyVertexArray);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
}

// The array holds the plain programs first and the instanced ones after them, in the same order.
// Within each half the position is the number of point lights, or kUnlitProgram; DrawItems works
// out its index by the same rule.
bool GlRenderer::BuildPrograms(std::string* error) {
    for (int i = 0; i < int(programs.size()); ++i) {
        LitProgram& p = programs[size_t(i)];
        const int kind = i % kProgramsPerKind;
        const bool unlit = kind == kUnlitProgram, instanced = i >= kProgramsPerKind;
        const std::string vertex = shaders::LitVertexSource(instanced);
        // The unlit program's kind is a position, not a light count, so it passes 0 lights.
        const std::string fragment = shaders::LitFragmentSource(unlit ? 0 : kind, unlit);
        const std::string name = (unlit ? std::string("unlit") : "lit with " + std::to_string(kind) + " point lights") +
                                 (instanced ? ", instanced" : "");
        if (!p.program.Build(name.c_str(), vertex.c_str(), fragment.c_str(), error)) return false;
        // A uniform that a variant does not use yields -1, which glUniform calls ignore, so one
        // list of names serves every variant.
        auto at = [&p](const char* uniform) { return p.program.Uniform(uniform); };
        p.model = at("uModel");
        p.normalMatrix = at("uNormalMatrix");
        p.viewProjection = at("uViewProjection");
        p.uvScale = at("uUvScale");
        p.uvOffset = at("uUvOffset");
        p.color = at("uColor");
        p.emissive = at("uEmissive");
        p.textured = at("uTextured");
        p.sunToLight = at("uSunToLight");
        p.sunColor = at("uSunColor");
        p.ambient = at("uAmbient");
        p.pointPosition = at("uPointPosition");
        p.pointColor = at("uPointColor");
        p.pointInverseRange = at("uPointInverseRange");
        p.cameraPosition = at("uCameraPosition");
        p.fogEnabled = at("uFogEnabled");
        p.fogColor = at("uFogColor");
        p.fogRange = at("uFogRange");
        p.toneMapping = at("uToneMapping");
        p.exposure = at("uExposure");
        p.rim = at("uRim");
        p.shadowsEnabled = at("uShadowsEnabled");
        p.shadowMatrix = at("uShadowMatrix");
        // Sampler units are kept in the program, so they are set once: 0 for the item's texture, 1
        // for the shadow map.
        p.program.Use();
        glUniform1i(at("uTexture"), 0);
        glUniform1i(at("uShadowMap"), 1);
        glUniform1i(p.shadowsEnabled, 0);
    }
    return true;
}

bool GlRenderer::Init(const std::string& fontPath, bool withSunShadows, std::string* error) {
    if (!BuildPrograms(error)) return false;
    if (!upscale.Build("upscale", shaders::upscaleVertex, shaders::upscaleFragment, error)) return false;
    upscale.Use();
    glUniform1i(upscale.Uniform("uScene"), 0);
    glGenVertexArrays(1, &emptyVertexArray);
    meshes.Upload();
    if (!particles.Init(error)) return false;
    if (!overlay.Init(fontPath, error)) return false;
    if (!uiLayers.Init(error)) return false;
    if (!images.Init(error)) return false;
    sunShadows = withSunShadows;
    UpdateShadowMap();
    // A wanted shadow map that cannot be made fails Init, whereas the same failure during a later
    // frame only turns the shadows off.
    if (sunShadows && SettingsFor(quality).shadowSize > 0 && !shadowMap) {
        if (error) *error = "shadow map framebuffer is incomplete";
        return false;
    }
    return true;
}

// Brings the shadow map in line with the current quality. It runs in Init and at the start of each
// Render, so a changed level takes effect with the next frame. A size of 0 frees the map, an
// unchanged size keeps it, and after a failure the empty pointer makes the next call try again.
void GlRenderer::UpdateShadowMap() {
    const int size = sunShadows ? SettingsFor(quality).shadowSize : 0;
    if (size <= 0) {
        shadowMap.reset();
        return;
    }
    if (shadowMap && shadowMap->Resolution() == size) return;
    shadowMap = std::make_unique<GlShadowMap>();
    std::string why;
    if (!shadowMap->Init(size, &why)) shadowMap.reset();  // the scene goes on without sun shadows
}

// Makes the reduced-size target, or gives the existing objects new storage when the size changes.
// On false, Render draws the scene at full size instead.
bool GlRenderer::EnsureSceneTarget(glm::ivec2 size) {
    if (sceneFramebuffer && sceneTargetSize == size) return true;
    if (!sceneFramebuffer) {
        glGenFramebuffers(1, &sceneFramebuffer);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A requested size is at least 1 by 1, so a stored zero never matches and the next call tries
    // again.
    sceneTargetSize = complete ? size : glm::ivec2(0);
    return complete;
}

void GlRenderer::UseProgram(int index, const RenderFrame& frame) {
    LitProgram& p = programs[size_t(index)];
    p.program.Use();
    // The number goes up once per view, not once per frame, so a program used in two views is
    // filled twice.
    if (p.frameSet == frameNumber) return;
    // Each build holds its own copy of the frame's values; set them the first time it is used.
    p.frameSet = frameNumber;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &shared.viewProjection[0][0]);
    glUniform3fv(p.sunToLight, 1, &shared.toSun[0]);
    glUniform3fv(p.sunColor, 1, &shared.sunColor[0]);
    glUniform3fv(p.ambient, 1, &frame.sun.ambient[0]);
    glUniform3fv(p.cameraPosition, 1, &shared.cameraPosition[0]);
    glUniform1i(p.fogEnabled, frame.fog.enabled ? 1 : 0);
    glUniform3fv(p.fogColor, 1, &frame.fog.color[0]);
    // Sends one over the fog's length: from 20 to 70 that is 1 / 50 = 0.02. The lower bound keeps
    // an equal start and end from dividing by zero.
    glUniform2f(p.fogRange, frame.fog.start, 1.0f / std::max(frame.fog.end - frame.fog.start, 1e-4f));
    glUniform1i(p.toneMapping, frame.tone.toneMapping ? 1 : 0);
    glUniform1f(p.exposure, frame.tone.exposure);
    glUniform1i(p.shadowsEnabled, shared.shadows ? 1 : 0);
    glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, &shared.shadowMatrix[0][0]);
}

// Draws the planned items in the order given. `runs` splits the list into consecutive groups that
// can share one instanced draw; null draws the items one at a time. The caller has already set
// depth, blending and culling.
void GlRenderer::DrawItems(const std::vector<PlannedDraw>& items, const std::vector<int>* runs,
                           const RenderFrame& frame) {
    // The matrices of every run drawn as instances go to the card in one upload.
    instanceModels.clear();
    if (runs) {
        size_t at = 0;
        for (int count : *runs) {
            // Shorter runs are drawn singly with the model matrix as a uniform, so they put
            // nothing in the buffer.
            if (count >= kMinInstances)
                for (int k = 0; k < count; ++k) instanceModels.push_back(items[at + size_t(k)].item->model);
            at += size_t(count);
        }
    }
    if (!instanceModels.empty()) {
        if (!instanceBuffer) glGenBuffers(1, &instanceBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceModels.size() * sizeof(glm::mat4)), instanceModels.data(),
                     GL_STREAM_DRAW);
    }
    // Counts matrices in the buffer, not items. If runs of 8 and 9 are instanced and runs of 1 and
    // 2 are not, then runs 1, 8, 2, 9 start at items 0, 1, 9 and 11, but the two instanced ones
    // start at matrices 0 and 8.
    int instanceAt = 0;
    bool clockwise = true;
    glFrontFace(GL_CW);
    // Matches no program, so the first item selects one.
    int current = -1;
    size_t run = 0;
    for (size_t at = 0; at < items.size();) {
        const size_t count = runs && run < runs->size() ? size_t((*runs)[run++]) : 1;
        const bool instanced = int(count) >= kMinInstances;
        const PlannedDraw& placed = items[at];
        // The light count doubles as the program's position, so each item runs a shader built for
        // exactly its number of lights.
        const int kind = placed.unlit ? kUnlitProgram : placed.lightCount;
        const int wanted = kind + (instanced ? kProgramsPerKind : 0);
        if (wanted != current) {
            current = wanted;
            UseProgram(current, frame);
        }
        const LitProgram& p = programs[size_t(current)];
        const DrawItem& item = *placed.item;
        // A mirroring transform turns the winding around (a run shares its winding).
        const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
        // The two flags should differ. Equal ones mean the winding set now is wrong for this run:
        // a mirrored item under clockwise winding switches to counter-clockwise, and the next
        // ordinary item switches back.
        if (mirrored == clockwise) {
            clockwise = !mirrored;
            glFrontFace(clockwise ? GL_CW : GL_CCW);
        }

        // The first member's material and lights stand for the whole run, which holds because the
        // plan groups only draws that share them.
        const Material& m = item.material;
        GLuint texture = textures.Get(m.texture);
        glUniform1i(p.textured, texture ? 1 : 0);
        if (texture) {
            // Goes to unit 0, which RenderScene left active; binding with unit 1 active would
            // replace the shadow map.
            glBindTexture(GL_TEXTURE_2D, texture);
            glUniform2fv(p.uvScale, 1, &m.textureScale[0]);
            glUniform2fv(p.uvOffset, 1, &m.textureOffset[0]);
        }
        glUniform4fv(p.color, 1, &m.color[0]);
        glUniform3fv(p.emissive, 1, &m.emissive[0]);
        const glm::vec3 rim = frame.palette.Rim(m.look);
        glUniform3fv(p.rim, 1, &rim[0]);

        const int lightCount = kind == kUnlitProgram ? 0 : kind;
        if (lightCount > 0) {
            glm::vec3 positions[shaders::maxLightsPerDraw], colors[shaders::maxLightsPerDraw];
            float inverseRanges[shaders::maxLightsPerDraw];
            for (int k = 0; k < lightCount; ++k) {
                // The indices refer to the light list of the plan just built, so they are valid
                // for this view only.
                const PointLight& light = plan.frameLights[size_t(placed.lights[size_t(k)])];
                positions[k] = light.position;
                colors[k] = light.color * light.intensity;
                inverseRanges[k] = 1.0f / light.range;
            }
            glUniform3fv(p.pointPosition, lightCount, &positions[0][0]);
            glUniform3fv(p.pointColor, lightCount, &colors[0][0]);
            glUniform1fv(p.pointInverseRange, lightCount, inverseRanges);
        }
        if (instanced) {
            meshes.DrawInstanced(item, instanceBuffer, instanceAt, int(count));
            instanceAt += int(count);
            ++stats.draws;
            // An instanced run counts as one draw but with all its triangles: 10 copies of a
            // 12-triangle shape add 1 and 120.
            stats.triangles += int64_t(meshes.Triangles(item)) * int64_t(count);
        } else {
            for (size_t k = 0; k < count; ++k) {
                const DrawItem& one = *items[at + k].item;
                const glm::mat3 linear{one.model};
                glUniformMatrix4fv(p.model, 1, GL_FALSE, &one.model[0][0]);
                if (kind != kUnlitProgram) {
                    // The inverse transpose keeps normals perpendicular under uneven scaling: a
                    // scale of 2 along x multiplies a normal's x by 0.5.
                    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
                    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normalMatrix[0][0]);
                }
                meshes.Draw(one);
                ++stats.draws;
                stats.triangles += meshes.Triangles(one);
            }
        }
        at += count;
    }
    // Later passes must not inherit the winding of a mirrored item.
    glFrontFace(GL_CW);
}

void GlRenderer::Render(const RenderFrame& frame, glm::ivec2 framebufferSize) {
    stats = {};
    // Runs before any drawing, so buffers of meshes dropped since the last frame are freed first.
    meshes.ForgetUnused();
    const QualitySettings& level = SettingsFor(quality);
    UpdateShadowMap();
    GLint screen = 0;
    // The caller may have its own framebuffer bound; it is remembered here because the off-screen
    // views change the binding.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    // The views drawn into images, at their own sizes and at full resolution.
    for (const OffscreenView& view : frame.offscreenViews) {
        images.BindTarget(view.target);
        // At least one pixel each way, so the aspect ratio never divides by zero.
        const glm::ivec2 imageSize = glm::max(view.target.size, glm::ivec2(1));
        RenderScene(frame, view.camera, imageSize, imageSize);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen));

    const glm::ivec2 size = glm::max(framebufferSize, glm::ivec2(1));
    glm::ivec2 sceneSize = size;
    // Anything this close to 1 is drawn directly, without the extra target. At 0.75, a 1280 by 720
    // window gets a 960 by 540 scene.
    if (level.renderScale < 0.999f)
        sceneSize = glm::max(glm::ivec2(glm::round(glm::vec2(size) * level.renderScale)), glm::ivec2(1));
    const bool scaled = sceneSize != size && EnsureSceneTarget(sceneSize);
    if (!scaled) sceneSize = size;
    stats.sceneWidth = sceneSize.x;
    stats.sceneHeight = sceneSize.y;
    if (scaled) glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
    // The aspect comes from the window, because rounding bends the scaled one: 1365 by 767 at 0.5
    // becomes 683 by 384, or 1.7786 instead of 1.7797.
    RenderScene(frame, frame.camera, sceneSize, size);

    // RenderScene left the viewport at the scene's size.
    glViewport(0, 0, size.x, size.y);
    if (scaled) {
        // Up to the window with filtering; the interface then draws at full size.
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screen));
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        upscale.Use();
        glBindTexture(GL_TEXTURE_2D, sceneColor);
        // A core profile draws nothing without a vertex array bound, even when no attributes are
        // read.
        glBindVertexArray(emptyVertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
        ++stats.draws;
        stats.triangles += 2;
    }
    overlay.Draw(frame, size);
    for (const ImageOverlay& image : frame.imageOverlays) images.Draw(image, size);
    // An image has to be named in every frame to survive; after one frame without it, its contents
    // are gone.
    images.Keep(frame);
    uiLayers.Draw(frame.ui, size);
}

// Draws one view into whichever framebuffer the caller has bound. `sceneSize` sets the viewport
// and the pixel size used for culling, while `aspectSize` gives only the proportions.
void GlRenderer::RenderScene(const RenderFrame& frame, const CameraView& camera, glm::ivec2 sceneSize,
                             glm::ivec2 aspectSize) {
    ++frameNumber;  // each view sets the programs' shared values afresh
    const QualitySettings& level = SettingsFor(quality);
    const bool wantShadows = shadowMap && frame.sun.intensity > 0.0f;
    // The identity is a filler: without shadows the plan gets null and gathers no casters.
    const glm::mat4 lightViewProjection = wantShadows ? shadowMap->LightViewProjection(frame) : glm::mat4(1.0f);
    plan.Build(frame, camera, float(aspectSize.x) / float(aspectSize.y), float(sceneSize.y), level.lightsPerObject,
               wantShadows ? &lightViewProjection : nullptr);
    const glm::mat4& viewProjection = plan.viewProjection;
    const std::vector<const DrawItem*>& casters = plan.casters;

    shared.viewProjection = viewProjection;
    shared.cameraPosition = camera.position;
    shared.toSun = -frame.sun.direction;
    // A zero direction cannot be normalised without giving NaN, so the sun then stands straight
    // overhead.
    shared.toSun = glm::dot(shared.toSun, shared.toSun) > 0.0f ? glm::normalize(shared.toSun) : glm::vec3(0, 1, 0);
    shared.sunColor = frame.sun.color * frame.sun.intensity;
    // With nothing to cast a shadow, the pass is skipped and the shaders are told not to look one
    // up.
    shared.shadows = wantShadows && !casters.empty();
    shared.shadowMatrix = glm::mat4(1.0f);
    if (shared.shadows) {
        // The shadow pass binds its own framebuffer; come back to the one this view draws into.
        GLint target = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        shared.shadowMatrix = shadowMap->Render(lightViewProjection, casters, meshes);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        stats.draws += int(casters.size());
        for (const DrawItem* caster : casters) stats.triangles += meshes.Triangles(*caster);
    }

    glViewport(0, 0, sceneSize.x, sceneSize.y);
    // glClear leaves the depth buffer alone while the mask is off, so this has to come first.
    glDepthMask(GL_TRUE);
    const glm::vec4& clear = camera.clearColor;
    // Alpha is cleared to 1 whatever the camera's colour says, so an image's empty background is
    // opaque when laid over the screen.
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shared.shadows ? shadowMap->Texture() : 0);
    // Unit 0 is made active last, since DrawItems binds textures without choosing a unit.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawItems(plan.opaque, instancing ? &plan.opaqueRuns : nullptr, frame);
    if (!plan.blended.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // See-through items are still hidden by solid ones in front of them, but do not hide each
        // other.
        glDepthMask(GL_FALSE);
        // No runs here: blending depends on the back-to-front order, so the items go one by one.
        DrawItems(plan.blended, nullptr, frame);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);

    if (!frame.particles.empty()) {
        particles.Draw(frame, viewProjection, level.particles);
        ++stats.draws;
        stats.triangles += int64_t(frame.particles.size()) * 2;
    }
}

// Reads the framebuffer bound for reading as tightly packed RGB, three bytes a pixel, with the top
// row first. An empty or negative size gives an empty result.
std::vector<uint8_t> GlRenderer::ReadPixelsTopDown(glm::ivec2 size) const {
    if (size.x <= 0 || size.y <= 0) return {};
    std::vector<uint8_t> bottomUp(size_t(size.x) * size.y * 3);
    // The default alignment of 4 would pad rows: a width of 5 makes 15 bytes, written as 16, which
    // would shift each row and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> topDown(bottomUp.size());
    const size_t row = size_t(size.x) * 3;
    // GL's first row is the bottom one, so with a height of 4 row 0 goes to row 3.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(&bottomUp[size_t(y) * row], row, &topDown[size_t(size.y - 1 - y) * row]);
    return topDown;
}

}  // namespace brv

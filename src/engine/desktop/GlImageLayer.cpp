/*
 * Keeps a colour texture, a depth buffer and a framebuffer for each image id, and blends such an
 * image over the whole screen. BindTarget makes them on first use, so Draw does nothing for an id
 * that was never bound. Release is the one place GL names are deleted, shared by resizing, Keep
 * and the destructor. All of it needs the GL context current.
 */
#include "engine/desktop/GlImageLayer.h"

#include <algorithm>

namespace brv {
namespace {
// One triangle that covers the screen, made from the vertex number alone.
const char* kVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
})";
const char* kFragment = R"(
in vec2 vUv;
uniform sampler2D uImage;
uniform vec4 uTint;
out vec4 outColor;
void main() { outColor = texture(uImage, vUv) * uTint; })";
}  // namespace

GlImageLayer::~GlImageLayer() {
    for (auto& [id, t] : targets) Release(t);
    if (vao) glDeleteVertexArrays(1, &vao);
}

bool GlImageLayer::Init(std::string* error) {
    if (!program.Build("image", kVertex, kFragment, error)) return false;
    program.Use();
    // The sampler's unit is stored in the program, so setting it once is enough; Draw binds the
    // image to unit 0.
    glUniform1i(program.Uniform("uImage"), 0);
    tintAt = program.Uniform("uTint");
    glGenVertexArrays(1, &vao);
    return true;
}

void GlImageLayer::Release(Target& t) {
    if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    // Clearing the names and the size makes a second Release harmless.
    t = {};
}

void GlImageLayer::BindTarget(const RenderImage& image) {
    Target& t = targets[image.id];
    // A new entry has size zero, so the first use takes this path as well as a resize.
    if (t.size != image.size) {
        Release(t);
        t.size = image.size;
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.size.x, t.size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps; with only level 0 the texture would count
        // as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.size.x, t.size.y);
        glGenFramebuffers(1, &t.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
}

void GlImageLayer::Draw(const ImageOverlay& overlay, glm::ivec2 screen) {
    auto it = targets.find(overlay.image.id);
    if (it == targets.end() || !it->second.color) return;  // nothing drawn into it yet
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program.Use();
    glUniform4fv(tintAt, 1, &overlay.tint[0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, it->second.color);
    glBindVertexArray(vao);
    // Vertices 0, 1 and 2 land on (-1,-1), (3,-1) and (-1,3), so the visible square lies inside
    // the triangle and sees uv from 0 to 1.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void GlImageLayer::Keep(const RenderFrame& frame) {
    for (auto it = targets.begin(); it != targets.end();) {
        const uint32_t id = it->first;
        const bool named =
            std::any_of(frame.offscreenViews.begin(), frame.offscreenViews.end(),
                        [id](const OffscreenView& v) { return v.target.id == id; }) ||
            std::any_of(frame.imageOverlays.begin(), frame.imageOverlays.end(),
                        [id](const ImageOverlay& o) { return o.image.id == id; });
        if (named) {
            ++it;
        } else {
            Release(it->second);
            it = targets.erase(it);
        }
    }
}

}  // namespace brv

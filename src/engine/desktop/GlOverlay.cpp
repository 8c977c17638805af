/*
 * Collects a frame's rectangles, glyphs and full-screen tint into one triangle list and draws it
 * in a single call over the scene. Draw rebuilds the list from the frame, and the order of its
 * triangles is the painting order. Init must succeed first; a missing font still counts as
 * success, because AddText then returns early. Rectangles and glyphs share one vertex format and
 * program, with the fourth shape component 0 for rectangles and 1 for glyphs.
 */
#include "engine/desktop/GlOverlay.h"

#include "core/Log.h"
#include "engine/desktop/GlShaders.h"

#include <cstddef>

namespace brv {

GlOverlay::~GlOverlay() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (fontTexture) glDeleteTextures(1, &fontTexture);
}

bool GlOverlay::Init(const std::string& fontPath, std::string* error) {
    if (!program.Build("overlay", shaders::overlayVertex, shaders::overlayFragment, error)) return false;
    program.Use();
    screenSizeLocation = program.Uniform("uScreenSize");
    glUniform1i(program.Uniform("uFont"), 0);

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(Vertex);
    auto attribute = [&](GLuint index, GLint count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, (const void*)offset);
    };
    attribute(0, 2, offsetof(Vertex, position));
    attribute(1, 2, offsetof(Vertex, uv));
    attribute(2, 4, offsetof(Vertex, color));
    attribute(3, 2, offsetof(Vertex, local));
    attribute(4, 4, offsetof(Vertex, shape));
    glBindVertexArray(0);

    std::string fontError;
    if (!font.Load(fontPath, &fontError)) {
        Log::Warning("Renderer: overlay text is off: " + fontError);
        return true;
    }
    glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    // The bitmap has tightly packed one-byte pixels; GL's default alignment of 4 would expect
    // padding for widths not divisible by 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.Size().x, font.Size().y, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void GlOverlay::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
    // The two triangles share the diagonal from a to c, so the corners must be passed in order
    // round the quad.
    vertices.insert(vertices.end(), {a, b, c, a, c, d});
}

void GlOverlay::AddRect(glm::vec2 position, glm::vec2 size, glm::vec4 color, float cornerRadius) {
    if (size.x <= 0.0f || size.y <= 0.0f || color.a <= 0.0f) return;
    glm::vec2 half = size * 0.5f;
    glm::vec4 shape{half, cornerRadius, 0.0f};
    auto corner = [&](float sx, float sy) {
        // For position (10, 20) and size (100, 40), corner(1, -1) has local (50, -20) and lands at
        // (60, 40) + (50, -20) = (110, 20).
        glm::vec2 local{sx * half.x, sy * half.y};
        return Vertex{position + half + local, {0, 0}, color, local, shape};
    };
    AddQuad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
}

void GlOverlay::AddText(const OverlayText& text) {
    if (!font.Loaded() || text.text.empty() || text.color.a <= 0.0f) return;
    const glm::vec4 shape{0, 0, 0, 1};
    for (const GlyphQuad& g : font.Layout(text.text, text.size)) {
        glm::vec2 lo = text.position + g.min, hi = text.position + g.max;
        // Atlas rows run from the top, so the glyph's bottom edge takes the larger v.
        AddQuad({{lo.x, lo.y}, {g.uvMin.x, g.uvMax.y}, text.color, {}, shape},
                {{hi.x, lo.y}, {g.uvMax.x, g.uvMax.y}, text.color, {}, shape},
                {{hi.x, hi.y}, {g.uvMax.x, g.uvMin.y}, text.color, {}, shape},
                {{lo.x, hi.y}, {g.uvMin.x, g.uvMin.y}, text.color, {}, shape});
    }
}

void GlOverlay::Draw(const RenderFrame& frame, glm::ivec2 screenSize) {
    vertices.clear();
    for (const OverlayRect& r : frame.overlayRects) AddRect(r.position, r.size, r.color, r.cornerRadius);
    for (const OverlayText& t : frame.overlayTexts) AddText(t);
    // Added last so that it covers rectangles and text; a tint with zero alpha adds nothing.
    AddRect({0, 0}, glm::vec2(screenSize), frame.fullScreenTint, 0.0f);
    if (vertices.empty()) return;

    // Both stay off afterwards; GlRenderer::Render turns them on again before it draws the scene.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: covering 1.0 with 0.5 gives
    // 0.5 + 1.0 * 0.5 = 1.0, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program.Use();
    glUniform2f(screenSizeLocation, float(screenSize.x), float(screenSize.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Respecifying the whole store lets the driver hand out fresh memory instead of waiting for
    // draws that still read the old.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace brv

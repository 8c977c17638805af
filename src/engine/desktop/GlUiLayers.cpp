/*
 * Draws a list of interface layers as textured triangles with few state changes. Draw flattens the
 * vertices of all layers into one buffer, lets Upload refresh the two atlas textures if needed,
 * then draws the layers in list order so that later ones cover earlier ones. Init must succeed
 * first, as it creates the buffer, vertex array and textures that Draw reuses. Draw ends with
 * blending and scissoring off, but also leaves depth testing and culling off for whoever draws
 * next.
 */
#include "engine/desktop/GlUiLayers.h"

#include "engine/desktop/GlShaders.h"

#include <cstddef>

namespace brv {

GlUiLayers::~GlUiLayers() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    for (Texture* t : {&sprites, &glyphs})
        if (t->id) glDeleteTextures(1, &t->id);
}

bool GlUiLayers::Init(std::string* error) {
    if (!program.Build("interface", shaders::uiVertex, shaders::uiFragment, error)) return false;
    // glUniform1i acts on the program in use, so this must come before the sampler is set below.
    program.Use();
    screenSizeLocation = program.Uniform("uScreenSize");
    coverageLocation = program.Uniform("uCoverage");
    glUniform1i(program.Uniform("uImage"), 0);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    // Each attribute pointer records the buffer bound at that moment, so the buffer has to be
    // bound before the attributes are described.
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(UiVertex);
    auto attribute = [&](GLuint index, GLint count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, (const void*)offset);
    };
    attribute(0, 2, offsetof(UiVertex, position));
    attribute(1, 2, offsetof(UiVertex, uv));
    attribute(2, 4, offsetof(UiVertex, color));
    glBindVertexArray(0);
    for (Texture* t : {&sprites, &glyphs}) {
        glGenTextures(1, &t->id);
        glBindTexture(GL_TEXTURE_2D, t->id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return true;
}

// A null image keeps whatever the texture already holds. Both pointer and version are compared
// because two different images may carry the same version number.
void GlUiLayers::Upload(Texture& t, const UiImage* image) {
    if (!image || (t.image == image && t.version == image->version)) return;
    t.image = image;
    t.version = image->version;
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Rows are tightly packed; the default alignment of 4 would misread one-channel images whose
    // width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool rgba = image->channels == 4;
    glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, image->size.x, image->size.y, 0, rgba ? GL_RGBA : GL_RED,
                 GL_UNSIGNED_BYTE, image->pixels.data());
}

void GlUiLayers::Draw(const UiDrawList& list, glm::ivec2 screenSize) {
    // Reset before the early returns, so an empty list reports zero draw calls.
    drawCalls = 0;
    if (list.layers.empty()) return;
    // Every layer's batches go up in one buffer; the draws then pick their ranges.
    vertices.clear();
    struct Range {
        GLint first;
        GLsizei count;
    };
    std::vector<std::pair<Range, Range>> ranges;
    ranges.reserve(list.layers.size());
    for (const UiLayer& layer : list.layers) {
        // Ranges count vertices, not bytes. A first layer with 6 sprite and 12 glyph vertices gets
        // {0, 6} and {6, 12}, and the next layer starts at 18.
        const Range s{GLint(vertices.size()), GLsizei(layer.sprites.size())};
        vertices.insert(vertices.end(), layer.sprites.begin(), layer.sprites.end());
        const Range g{GLint(vertices.size()), GLsizei(layer.glyphs.size())};
        vertices.insert(vertices.end(), layer.glyphs.begin(), layer.glyphs.end());
        ranges.push_back({s, g});
    }
    if (vertices.empty()) return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one so that coverage adds up properly: 0.5 drawn over 0
    // leaves 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program.Use();
    glUniform2f(screenSizeLocation, float(screenSize.x), float(screenSize.y));
    glActiveTexture(GL_TEXTURE0);
    Upload(sprites, list.spriteAtlas);
    Upload(glyphs, list.glyphAtlas);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Respecifying the whole store lets it grow with the list and spares the driver from waiting
    // on draws that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(UiVertex)), vertices.data(), GL_STREAM_DRAW);
    for (size_t i = 0; i < list.layers.size(); ++i) {
        const UiLayer& layer = list.layers[i];
        if (layer.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // The clip holds x, y, width and height in pixels from the bottom left, as glScissor
            // expects; fractions are cut off, so 10.7 becomes 10.
            glScissor(GLint(layer.clip.x), GLint(layer.clip.y), GLsizei(layer.clip.z), GLsizei(layer.clip.w));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const auto& [s, g] = ranges[i];
        if (s.count > 0) {
            glBindTexture(GL_TEXTURE_2D, sprites.id);
            glUniform1i(coverageLocation, 0);
            glDrawArrays(GL_TRIANGLES, s.first, s.count);
            ++drawCalls;
        }
        if (g.count > 0) {
            glBindTexture(GL_TEXTURE_2D, glyphs.id);
            glUniform1i(coverageLocation, 1);
            glDrawArrays(GL_TRIANGLES, g.first, g.count);
            ++drawCalls;
        }
    }
    // A scissor left on from the last layer would also cut later draws and clears.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace brv

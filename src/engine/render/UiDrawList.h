#pragma once
// The interface's drawing for one frame: layers of textured triangles in screen pixels
// (origin bottom left), drawn over the scene in layer order. Each layer holds one batch per
// texture (sprites, then glyphs) and may be clipped to a rectangle.
#include <glm/glm.hpp>
#include <cstdint>
#include <vector>

namespace brv {

// A picture the interface draws from, kept on the CPU; `version` changes whenever its pixels
// do, so a renderer uploads it again only then.
struct UiImage {
    glm::ivec2 size{0};
    int channels = 4;  // 4: RGBA sprites; 1: glyph coverage
    std::vector<uint8_t> pixels;  // rows from the top
    uint64_t version = 0;
};

struct UiVertex {
    glm::vec2 position{0.0f};  // pixels
    glm::vec2 uv{0.0f};        // v down the image rows
    glm::vec4 color{1.0f};
};

struct UiLayer {
    int order = 0;
    bool clipped = false;
    glm::vec4 clip{0.0f};  // x, y, width, height in pixels
    std::vector<UiVertex> sprites;  // triangles on the sprite atlas
    std::vector<UiVertex> glyphs;   // triangles on the glyph atlas, drawn after the sprites
};

struct UiDrawList {
    std::vector<UiLayer> layers;  // in drawing order
    const UiImage* spriteAtlas = nullptr;
    const UiImage* glyphAtlas = nullptr;

    void Clear() {
        layers.clear();
        spriteAtlas = glyphAtlas = nullptr;
    }
    size_t TriangleCount() const {
        size_t n = 0;
        for (const UiLayer& l : layers) n += (l.sprites.size() + l.glyphs.size()) / 3;
        return n;
    }
};

}  // namespace brv

#pragma once
// Draws the interface's layers over the frame: one upload of all vertices, then per layer
// its clip as a scissor and one draw per texture (sprites, then glyphs). Images are uploaded
// again only when their version changed.
#include "engine/desktop/GlProgram.h"
#include "engine/render/UiDrawList.h"

#include "engine/desktop/GlApi.h"
#include <glm/glm.hpp>
#include <vector>

namespace brv {

class GlUiLayers {
public:
    GlUiLayers() = default;
    ~GlUiLayers();
    GlUiLayers(const GlUiLayers&) = delete;
    GlUiLayers& operator=(const GlUiLayers&) = delete;

    bool Init(std::string* error);
    void Draw(const UiDrawList& list, glm::ivec2 screenSize);
    // Draw calls of the last frame.
    int LastDrawCalls() const { return drawCalls; }

private:
    struct Texture {
        GLuint id = 0;
        const UiImage* image = nullptr;
        uint64_t version = 0;
    };
    void Upload(Texture& texture, const UiImage* image);

    GlProgram program;
    GLint screenSizeLocation = -1, coverageLocation = -1;
    GLuint vao = 0, vbo = 0;
    Texture sprites, glyphs;
    std::vector<UiVertex> vertices;
    int drawCalls = 0;
};

}  // namespace brv

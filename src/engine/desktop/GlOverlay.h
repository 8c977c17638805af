#pragma once
// Screen-space drawing after the scene: rectangles, text, then the full-screen tint.
#include "engine/desktop/FontAtlas.h"
#include "engine/desktop/GlProgram.h"
#include "engine/render/RenderFrame.h"

#include "engine/desktop/GlApi.h"
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace brv {

class GlOverlay {
public:
    GlOverlay() = default;
    ~GlOverlay();
    GlOverlay(const GlOverlay&) = delete;
    GlOverlay& operator=(const GlOverlay&) = delete;

    // Without the font, text is skipped (with one warning) and rectangles still draw.
    bool Init(const std::string& fontPath, std::string* error);
    void Draw(const RenderFrame& frame, glm::ivec2 screenSize);

private:
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 local;
        glm::vec4 shape;
    };
    void AddRect(glm::vec2 position, glm::vec2 size, glm::vec4 color, float cornerRadius);
    void AddText(const OverlayText& text);
    void AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);

    GlProgram program;
    GLint screenSizeLocation = -1;
    GLuint vao = 0, vbo = 0, fontTexture = 0;
    FontAtlas font;
    std::vector<Vertex> vertices;
};

}  // namespace brv

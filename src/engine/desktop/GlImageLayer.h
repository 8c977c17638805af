#pragma once
// Off-screen images: the framebuffers cameras draw into, and the pass that lays an image over
// the whole screen. An image no frame names any more is released.
#include "engine/desktop/GlProgram.h"
#include "engine/render/RenderFrame.h"

#include "engine/desktop/GlApi.h"
#include <glm/glm.hpp>
#include <map>
#include <string>

namespace brv {

class GlImageLayer {
public:
    ~GlImageLayer();
    bool Init(std::string* error);
    // Binds the image's framebuffer (made, or made again at a new size, as needed).
    void BindTarget(const RenderImage& image);
    void Draw(const ImageOverlay& overlay, glm::ivec2 screen);
    // Releases every image the frame does not name.
    void Keep(const RenderFrame& frame);

private:
    struct Target {
        GLuint framebuffer = 0, color = 0, depth = 0;
        glm::ivec2 size{0};
    };
    static void Release(Target& t);
    GlProgram program;
    GLuint vao = 0;
    GLint tintAt = -1;
    std::map<uint32_t, Target> targets;
};

}  // namespace brv

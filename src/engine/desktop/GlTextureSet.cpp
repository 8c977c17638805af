/*
 * Turns texture names into OpenGL textures, generating each image on first request and serving
 * later requests from a map that owns the ids until destruction.
 */
#include "engine/desktop/GlTextureSet.h"

#include "core/Log.h"
#include "engine/desktop/ProceduralTextures.h"

namespace brv {

GlTextureSet::~GlTextureSet() {
    for (auto& [name, id] : textures) {
        if (id) glDeleteTextures(1, &id);
    }
}

GLuint GlTextureSet::Get(const std::string& name) {
    if (name.empty()) return 0;
    auto found = textures.find(name);
    if (found != textures.end()) return found->second;

    TextureImage image = MakeProceduralTexture(name);
    GLuint id = 0;
    if (image.Empty()) {
        Log::Warning("Renderer: no procedural texture named \"" + name + "\"; drawing plain colour");
    } else {
        glGenTextures(1, &id);
        // A first request replaces the 2D texture bound to the active unit while a cached one does
        // not, so callers should bind after Get returns.
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    // Failures are stored as 0 too, so an unknown name is generated and warned about once, not on
    // each request.
    textures.emplace(name, id);
    return id;
}

}  // namespace brv

#pragma once
// The procedural textures as GL textures, each made the first time a material names it.
#include "engine/desktop/GlApi.h"
#include <map>
#include <string>

namespace brv {

class GlTextureSet {
public:
    GlTextureSet() = default;
    ~GlTextureSet();
    GlTextureSet(const GlTextureSet&) = delete;
    GlTextureSet& operator=(const GlTextureSet&) = delete;

    // 0 for "" and for names that are not procedural textures (drawn as plain colour).
    GLuint Get(const std::string& name);

private:
    std::map<std::string, GLuint, std::less<>> textures;  // 0 remembers an unknown name
};

}  // namespace brv

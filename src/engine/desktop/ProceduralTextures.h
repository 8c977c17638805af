#pragma once
// Procedural textures by material name, made once on the CPU and uploaded by the renderer.
// All tile seamlessly and are bright enough to be tinted by the material colour.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from v = 0 upwards, 4 bytes a texel
    bool Empty() const { return rgba.empty(); }
};

// "checker", "stone", "brick", "wood", "noise", "metal", "lava".
const std::vector<std::string>& ProceduralTextureNames();
bool IsProceduralTextureName(std::string_view name);

// An empty image for a name that is not one of ours. Deterministic for a name and size.
TextureImage MakeProceduralTexture(std::string_view name, int size = 256);

}  // namespace brv

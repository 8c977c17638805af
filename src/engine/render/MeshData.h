#pragma once
// CPU geometry: the unit shapes' and the meshes built while the game runs (a tile's still
// parts merged). No GL here, so geometry can be checked in tests.
#include <glm/glm.hpp>
#include <cstdint>
#include <vector>

namespace brv {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

// Triangles wind so that cross(b - a, c - a) points along the outward normal.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

// A mesh made at run time, in the frame of the object that draws it.
struct BuiltMesh {
    MeshData data;
    glm::vec3 centre{0.0f};  // bounding sphere, in the mesh's frame
    float radius = 0.0f;
    int Triangles() const { return int(data.indices.size() / 3); }
};

}  // namespace brv

#pragma once
// CPU geometry of the unit shapes in RenderFrame.h: positions, normals and UVs.
// No GL here, so the shapes can be checked in tests.
#include "engine/render/RenderFrame.h"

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

MeshData BuildProceduralMesh(MeshShape shape);

// Every shape BuildProceduralMesh knows, for upload loops.
const std::vector<MeshShape>& AllMeshShapes();

}  // namespace brv

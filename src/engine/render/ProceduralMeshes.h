#pragma once
// CPU geometry of the unit shapes in RenderFrame.h: positions, normals and UVs.
// No GL here, so the shapes can be checked in tests.
#include "engine/render/MeshData.h"
#include "engine/render/RenderFrame.h"

#include <glm/glm.hpp>
#include <cstdint>
#include <vector>

namespace brv {

MeshData BuildProceduralMesh(MeshShape shape);

// Every shape BuildProceduralMesh knows, for upload loops.
const std::vector<MeshShape>& AllMeshShapes();

}  // namespace brv

#pragma once
// One vertex array per procedural shape, uploaded once, and one per built mesh (a tile's
// merged parts), uploaded when first drawn and freed once no frame holds the mesh.
#include "engine/render/MeshData.h"
#include "engine/render/RenderFrame.h"

#include "engine/desktop/GlApi.h"
#include <array>
#include <memory>
#include <unordered_map>

namespace brv {

class GlMeshSet {
public:
    GlMeshSet() = default;
    ~GlMeshSet();
    GlMeshSet(const GlMeshSet&) = delete;
    GlMeshSet& operator=(const GlMeshSet&) = delete;

    void Upload();
    // Binds the item's vertex array (its built mesh, else its shape) and draws it.
    void Draw(const DrawItem& item);
    // `count` copies of the item's shape, their model matrices read from `instances` (a buffer
    // of mat4) starting at matrix `first`. Attributes 3 to 6 carry the matrix.
    void DrawInstanced(const DrawItem& item, GLuint instances, int first, int count);
    // Triangles one draw of the item makes.
    int Triangles(const DrawItem& item) const;
    // Frees the built meshes no one holds any more; once a frame.
    void ForgetUnused();
    int BuiltMeshCount() const { return int(built.size()); }
    // Radius of the shape's bounding sphere at unit scale.
    static float BoundingRadius(MeshShape shape);

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct Built {
        std::weak_ptr<const BuiltMesh> source;
        Mesh mesh;
    };
    static Mesh Make(const MeshData& data);
    static void Free(Mesh& mesh);
    const Mesh& ShapeMesh(MeshShape shape) const;

    static constexpr int shapeCount = 8;  // every MeshShape
    std::array<Mesh, shapeCount> meshes{};
    std::unordered_map<const BuiltMesh*, Built> built;
};

}  // namespace brv

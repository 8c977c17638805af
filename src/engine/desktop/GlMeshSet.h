#pragma once
// One vertex array per procedural shape, uploaded once.
#include "engine/render/RenderFrame.h"

#include <epoxy/gl.h>
#include <array>

namespace brv {

class GlMeshSet {
public:
    GlMeshSet() = default;
    ~GlMeshSet();
    GlMeshSet(const GlMeshSet&) = delete;
    GlMeshSet& operator=(const GlMeshSet&) = delete;

    void Upload();
    // Binds the shape's vertex array and draws it.
    void Draw(MeshShape shape) const;
    // Triangles one draw of the shape makes.
    int Triangles(MeshShape shape) const;
    // Radius of the shape's bounding sphere at unit scale.
    static float BoundingRadius(MeshShape shape);

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    static constexpr int shapeCount = 7;
    std::array<Mesh, shapeCount> meshes{};
};

}  // namespace brv

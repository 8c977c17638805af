/*
 * Owns the vertex arrays and buffers of the fixed shapes and of built meshes, and issues their
 * draw calls. Upload has to run before drawing, because shapes are looked up in the array it
 * fills. Built meshes are cached by address behind a weak pointer, so the cache does not keep them
 * alive and ForgetUnused can tell when the last owner has gone.
 */
#include "engine/desktop/GlMeshSet.h"

#include "engine/render/ProceduralMeshes.h"

#include <cstddef>

namespace brv {

GlMeshSet::~GlMeshSet() {
    for (Mesh& m : meshes) Free(m);
    for (auto& [key, entry] : built) Free(entry.mesh);
}

GlMeshSet::Mesh GlMeshSet::Make(const MeshData& data) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while the array is bound and must
    // not be undone before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (const void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (const void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (const void*)offsetof(MeshVertex, uv));
    m.indexCount = GLsizei(data.indices.size());
    glBindVertexArray(0);
    return m;
}

void GlMeshSet::Free(Mesh& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    m = {};
}

void GlMeshSet::Upload() {
    for (MeshShape shape : AllMeshShapes()) meshes[size_t(shape)] = Make(BuildProceduralMesh(shape));
}

const GlMeshSet::Mesh& GlMeshSet::ShapeMesh(MeshShape shape) const {
    size_t index = size_t(shape);
    // An out-of-range shape, or one with no vertex array, is drawn as a box.
    if (index >= meshes.size() || !meshes[index].vao) index = size_t(MeshShape::Box);
    return meshes[index];
}

void GlMeshSet::Draw(const DrawItem& item) {
    const Mesh* m = &ShapeMesh(item.shape);
    if (item.mesh) {
        auto found = built.find(item.mesh.get());
        // A freed mesh's address may come back for a new one: the weak pointer tells them apart.
        if (found != built.end() && found->second.source.lock() != item.mesh) {
            Free(found->second.mesh);
            built.erase(found);
            found = built.end();
        }
        if (found == built.end()) found = built.emplace(item.mesh.get(), Built{item.mesh, Make(item.mesh->data)}).first;
        m = &found->second.mesh;
    }
    glBindVertexArray(m->vao);
    glDrawElements(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr);
}

// Looks only at the item's shape: a built mesh in the item is ignored here, unlike in Draw.
void GlMeshSet::DrawInstanced(const DrawItem& item, GLuint instances, int first, int count) {
    const Mesh& m = ShapeMesh(item.shape);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // The offset per run stands in for a base instance, which neither GL 3.3 nor WebGL 2 has.
    const size_t base = size_t(first) * sizeof(float) * 16;
    // A mat4 attribute takes four vec4 slots, one a column. With first = 5 the base is 5 * 64 =
    // 320 bytes, and column 2 starts at 320 + 32 = 352.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(float) * 16,
                              (const void*)(base + column * sizeof(float) * 4));
        // Moves on one matrix per instance instead of one per vertex.
        glVertexAttribDivisor(3 + column, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, count);
    // The vertex array is shared with Draw, which must not go on fetching from the instance
    // buffer.
    for (GLuint column = 0; column < 4; ++column) glDisableVertexAttribArray(3 + column);
}

int GlMeshSet::Triangles(const DrawItem& item) const {
    if (item.mesh) return item.mesh->Triangles();
    return int(ShapeMesh(item.shape).indexCount / 3);
}

void GlMeshSet::ForgetUnused() {
    for (auto it = built.begin(); it != built.end();) {
        if (it->second.source.expired()) {
            Free(it->second.mesh);
            it = built.erase(it);
        } else {
            ++it;
        }
    }
}

// The larger values are half-diagonals rounded up, so that the sphere does not cut a corner: the
// square root of 0.5 is about 0.70711 and that of 0.75 about 0.86603.
float GlMeshSet::BoundingRadius(MeshShape shape) {
    switch (shape) {
        case MeshShape::Sphere: return 0.5f;
        case MeshShape::Capsule: return 1.0f;
        case MeshShape::Cylinder:
        case MeshShape::Plane: return 0.7072f;
        default: return 0.8661f;
    }
}

}  // namespace brv

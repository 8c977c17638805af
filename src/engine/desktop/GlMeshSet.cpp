#include "engine/desktop/GlMeshSet.h"

#include "engine/desktop/ProceduralMeshes.h"

#include <cstddef>

namespace brv {

GlMeshSet::~GlMeshSet() {
    for (Mesh& m : meshes) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
}

void GlMeshSet::Upload() {
    for (MeshShape shape : AllMeshShapes()) {
        MeshData data = BuildProceduralMesh(shape);
        Mesh& m = meshes[size_t(shape)];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                     GL_STATIC_DRAW);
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
    }
    glBindVertexArray(0);
}

void GlMeshSet::Draw(MeshShape shape) const {
    size_t index = size_t(shape);
    if (index >= meshes.size() || !meshes[index].vao) index = size_t(MeshShape::Box);
    const Mesh& m = meshes[index];
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
}

int GlMeshSet::Triangles(MeshShape shape) const {
    size_t index = size_t(shape);
    if (index >= meshes.size() || !meshes[index].vao) index = size_t(MeshShape::Box);
    return int(meshes[index].indexCount / 3);
}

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

/*
 * Builds each shape in one table and checks the vertices and triangles against the extents and
 * inner point listed there. The first test covers size, normals, texture coordinates and bounding
 * radius, the second the winding of the triangles. The last one fixes which way the two sloped
 * shapes point, which their symmetric extents cannot show.
 */
#include "engine/desktop/GlMeshSet.h"
#include "engine/render/ProceduralMeshes.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

// The inside point must lie strictly behind every face, or the winding test fails on a correct
// mesh. The ramp cannot use the origin, because its slope passes through it; (0, -0.2, 0.2) lies
// below the slope. The plane has no inside, so a point beneath it stands in and makes upward the
// outward side.
struct ShapeCase {
    MeshShape shape;
    const char* name;
    glm::vec3 minCorner, maxCorner;
    glm::vec3 inside;  // a point within the solid (below, for the plane)
};

const ShapeCase shapeCases[] = {
    {MeshShape::Box, "Box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
    {MeshShape::Cylinder, "Cylinder", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
    {MeshShape::Sphere, "Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
    {MeshShape::Capsule, "Capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, {0, 0, 0}},
    {MeshShape::Plane, "Plane", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {0, -1, 0}},
    {MeshShape::Ramp, "Ramp", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, -0.2f, 0.2f}},
    {MeshShape::Wedge, "Wedge", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, -0.2f, 0}},
    {MeshShape::BevelBox, "BevelBox", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}},
};

TEST(ProceduralMeshesTest, ShapesHaveTheDocumentedExtent) {
    for (const ShapeCase& c : shapeCases) {
        MeshData mesh = BuildProceduralMesh(c.shape);
        ASSERT_FALSE(mesh.indices.empty()) << c.name;
        // The bounds start inverted and far out, so the first vertex replaces both.
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
            EXPECT_TRUE(v.uv.x >= 0.0f && v.uv.x <= 1.0f && v.uv.y >= 0.0f && v.uv.y <= 1.0f) << c.name;
            // The radius is measured from the mesh's origin and must enclose the corners too: a
            // box needs about 0.866, not 0.5.
            EXPECT_LE(glm::length(v.position), GlMeshSet::BoundingRadius(c.shape) + 1e-4f) << c.name;
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], c.minCorner[axis], 1e-4f) << c.name << " axis " << axis;
            EXPECT_NEAR(hi[axis], c.maxCorner[axis], 1e-4f) << c.name << " axis " << axis;
        }
    }
}

// Culling depends on this: each triangle's winding must agree with its normals and, the
// shapes being convex, face away from the inside.
TEST(ProceduralMeshesTest, TrianglesWindAroundTheirOutwardNormals) {
    for (const ShapeCase& c : shapeCases) {
        MeshData mesh = BuildProceduralMesh(c.shape);
        // The loop reads three indices at a time, so a leftover one or two would run past the end.
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const MeshVertex& a = mesh.vertices[mesh.indices[i]];
            const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            const MeshVertex& d = mesh.vertices[mesh.indices[i + 2]];
            // Counter-clockwise corners seen from outside give an outward vector. With a at the
            // origin, b at +z and d at +x the result is +y. A length of zero means a triangle
            // without area, which has no facing to test.
            glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(glm::length(face), 0.0f) << c.name;
            // Only the sign matters, so nothing is normalised. Summing the three normals allows
            // for curved shapes, where each corner's normal may differ from the flat face's.
            EXPECT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << c.name << " triangle " << i / 3;
            glm::vec3 middle = (a.position + b.position + d.position) / 3.0f;
            EXPECT_GT(glm::dot(face, middle - c.inside), 0.0f) << c.name << " triangle " << i / 3;
        }
    }
}

TEST(ProceduralMeshesTest, RampRisesTowardsNorthAndWedgeRidgeRunsAlongZ) {
    // Highest points: the ramp's top edge is at +z; the wedge's ridge is at x = 0.
    for (const MeshVertex& v : BuildProceduralMesh(MeshShape::Ramp).vertices) {
        // Picks out the vertices at the top, y 0.5. The loop would pass if there were none, but
        // the extent test already requires one at that height.
        if (v.position.y > 0.49f) {
            EXPECT_NEAR(v.position.z, 0.5f, 1e-4f);
        }
    }
    for (const MeshVertex& v : BuildProceduralMesh(MeshShape::Wedge).vertices) {
        if (v.position.y > 0.49f) {
            EXPECT_NEAR(v.position.x, 0.0f, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace brv

/*
 * Builds each unit shape as vertices and indexed triangles around the origin. BuildProceduralMesh
 * picks a shape function, which fills a MeshBuilder of its own and returns the builder's mesh.
 * Corners go in through Vertex first, because Triangle reads their positions and normals to settle
 * the winding; quads, polygons, discs and lathed surfaces all end in Triangle. The shapes reach
 * from -0.5 to 0.5, apart from the capsule, which is two units tall, and the flat plane at y = 0.
 */
#include "engine/render/ProceduralMeshes.h"

#include <glm/gtc/constants.hpp>
#include <cmath>

namespace brv {
namespace {

// 24 round a sphere smoothly at the sizes things are seen at, for three fifths of 32's triangles.
constexpr int roundSegments = 24;

// Collects one shape's geometry. Vertices are shared only where a caller reuses an index, so faces
// that add their own corners keep hard edges between them.
class MeshBuilder {
public:
    uint32_t Vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
        // Normals may come in at any length except zero, which cannot be normalized.
        mesh.vertices.push_back({position, glm::normalize(normal), uv});
        return uint32_t(mesh.vertices.size() - 1);
    }

    // Orders the corners against the vertex normals, so callers need not care about winding.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const MeshVertex& va = mesh.vertices[a];
        const MeshVertex& vb = mesh.vertices[b];
        const MeshVertex& vc = mesh.vertices[c];
        // The cross product is twice the triangle's area along its facing. For the plane's first
        // triangle it is (0, -1, 0) against normals of (0, 1, 0), so b and c trade places.
        glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        if (glm::dot(face, face) < 1e-12f) return;  // collapsed at a pole
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }

    // Corners in order around the quad.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // Both triangles share the a-c diagonal. Where two corners meet at a pole, one triangle
        // has no area and is dropped, leaving a single one.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // A flat quad from a centre, two half-extent axes and its normal; UV u along `right`.
    void FlatQuad(glm::vec3 centre, glm::vec3 right, glm::vec3 up, glm::vec3 normal) {
        // The axes are half extents, so the quad spans twice their length: `right` of 0.5 gives a
        // side of 1.
        uint32_t a = Vertex(centre - right - up, normal, {0, 0});
        uint32_t b = Vertex(centre + right - up, normal, {1, 0});
        uint32_t c = Vertex(centre + right + up, normal, {1, 1});
        uint32_t d = Vertex(centre - right + up, normal, {0, 1});
        Quad(a, b, c, d);
    }

    void FlatPolygon(const std::vector<glm::vec3>& corners, const std::vector<glm::vec2>& uvs, glm::vec3 normal) {
        std::vector<uint32_t> ids;
        for (size_t i = 0; i < corners.size(); ++i) ids.push_back(Vertex(corners[i], normal, uvs[i]));
        // A fan from the first corner, n - 2 triangles for n corners, which covers the polygon
        // properly when it is convex. `uvs` needs an entry for each corner.
        for (size_t i = 1; i + 1 < ids.size(); ++i) Triangle(ids[0], ids[i], ids[i + 1]);
    }

    // A surface of revolution about y from rings of (height, radius, normal in the x/y profile plane).
    struct Ring {
        float y;
        float radius;
        glm::vec2 normal;  // (outward, up)
    };
    // Rings come from top to bottom, since the first gives yMax and the last yMin. There must be
    // at least two heights, or the division for v has a zero divisor.
    void Lathe(const std::vector<Ring>& rings, float vBottom, float vTop) {
        const float yMin = rings.back().y, yMax = rings.front().y;
        std::vector<uint32_t> previous;
        for (const Ring& ring : rings) {
            std::vector<uint32_t> current;
            // One vertex more than there are segments: the last lies on the first but has u = 1
            // instead of 0, so the texture does not run backwards across the closing segment.
            for (int j = 0; j <= roundSegments; ++j) {
                float u = float(j) / roundSegments;
                float angle = u * glm::two_pi<float>();
                glm::vec3 around{std::cos(angle), 0.0f, std::sin(angle)};
                glm::vec3 position = around * ring.radius + glm::vec3(0, ring.y, 0);
                glm::vec3 normal = around * ring.normal.x + glm::vec3(0, ring.normal.y, 0);
                // v follows height, not distance along the surface: y = 0 between -0.5 and 0.5
                // lies halfway from vBottom to vTop.
                float v = vBottom + (vTop - vBottom) * (ring.y - yMin) / (yMax - yMin);
                current.push_back(Vertex(position, normal, {u, v}));
            }
            // The first ring has nothing above it to join to.
            if (!previous.empty()) {
                for (int j = 0; j < roundSegments; ++j)
                    Quad(previous[j], previous[j + 1], current[j + 1], current[j]);
            }
            previous = std::move(current);
        }
    }

    // `facing` is the normal's y, 1 for a lid and -1 for a base. The rim has its own vertices, so
    // the edge against a cylinder's wall stays sharp.
    void Disc(float y, float radius, float facing) {
        uint32_t centre = Vertex({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
        std::vector<uint32_t> rim;
        for (int j = 0; j <= roundSegments; ++j) {
            float angle = float(j) / roundSegments * glm::two_pi<float>();
            float x = std::cos(angle) * radius, z = std::sin(angle) * radius;
            // The texture is laid on flat from above; with radius 0.5 the coordinates run from 0
            // to 1.
            rim.push_back(Vertex({x, y, z}, {0, facing, 0}, {x + 0.5f, z + 0.5f}));
        }
        for (int j = 0; j < roundSegments; ++j) Triangle(centre, rim[j], rim[j + 1]);
    }

    MeshData mesh;
};

// Rings of a sphere of radius 0.5 split at the equator; the halves sit `halfGap` above and below.
std::vector<MeshBuilder::Ring> RoundedRings(float halfGap) {
    // A quarter of the segments per half, 6 of 24, gives the stacks the same 15-degree step as the
    // segments.
    const int stacksPerHalf = roundSegments / 4;
    std::vector<MeshBuilder::Ring> rings;
    for (int half = 0; half < 2; ++half) {
        float centre = half == 0 ? halfGap : -halfGap;
        for (int i = 0; i <= stacksPerHalf; ++i) {
            // The angle runs from 0 at the top pole to pi at the bottom: the upper half takes
            // steps 0 to 6 of 12, the lower 6 to 12.
            float polar = (float(half * stacksPerHalf + i) / (2 * stacksPerHalf)) * glm::pi<float>();
            // With a gap both equator rings are kept, and Lathe joins them into the straight wall
            // between the caps.
            if (half == 1 && i == 0 && halfGap == 0.0f) continue;  // the equator is shared
            glm::vec2 normal{std::sin(polar), std::cos(polar)};
            rings.push_back({centre + 0.5f * normal.y, 0.5f * normal.x, normal});
        }
    }
    return rings;
}

// Each face has four corners of its own, 24 vertices in all, because the three faces meeting at a
// corner need different normals.
MeshData Box() {
    MeshBuilder b;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 normal = axes[axis] * sign;
            // On the y axis the usual up would be parallel to the normal and their cross product
            // zero, so z takes its place.
            glm::vec3 up = axis == 1 ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
            glm::vec3 right = glm::cross(up, normal);
            b.FlatQuad(normal * 0.5f, right * 0.5f, up * 0.5f, normal);
        }
    }
    return b.mesh;
}

MeshData Cylinder() {
    MeshBuilder b;
    // Both rings have sideways normals, which shade the wall as round but straight up and down;
    // the discs close the ends.
    b.Lathe({{0.5f, 0.5f, {1, 0}}, {-0.5f, 0.5f, {1, 0}}}, 0.0f, 1.0f);
    b.Disc(0.5f, 0.5f, 1.0f);
    b.Disc(-0.5f, 0.5f, -1.0f);
    return b.mesh;
}

MeshData Sphere() {
    MeshBuilder b;
    b.Lathe(RoundedRings(0.0f), 0.0f, 1.0f);
    return b.mesh;
}

MeshData Capsule() {
    MeshBuilder b;
    // Each half is moved 0.5 away from the middle, so the capsule reaches from y = -1 to 1 at
    // radius 0.5.
    b.Lathe(RoundedRings(0.5f), 0.0f, 1.0f);
    return b.mesh;
}

MeshData Plane() {
    MeshBuilder b;
    // One-sided: the two triangles face up.
    b.FlatQuad({0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
    return b.mesh;
}

MeshData Ramp() {
    MeshBuilder b;
    b.FlatQuad({0, -0.5f, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, -1, 0});
    b.FlatQuad({0, 0, 0.5f}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 1});
    // The slope climbs from y = -0.5 at z = -0.5 to y = 0.5 at z = 0.5. Its normal is not of unit
    // length here; Vertex normalizes it.
    b.FlatQuad({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0.5f}, glm::vec3(0, 1, -1));
    for (float x : {-0.5f, 0.5f}) {
        // The triangular sides at x = -0.5 and 0.5; doubling x gives the outward normal, -1 or 1.
        b.FlatPolygon({{x, -0.5f, -0.5f}, {x, -0.5f, 0.5f}, {x, 0.5f, 0.5f}}, {{0, 0}, {1, 0}, {1, 1}},
                      {x * 2.0f, 0, 0});
    }
    return b.mesh;
}

MeshData Wedge() {
    MeshBuilder b;
    b.FlatQuad({0, -0.5f, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, -1, 0});
    for (float side : {-1.0f, 1.0f}) {
        // From the base edge at x = +-0.5 up to the ridge at x = 0.
        glm::vec3 centre{side * 0.25f, 0, 0};
        glm::vec3 slope{-side * 0.25f, 0.5f, 0};
        // At right angles to the slope: for side 1, (1, 0.5) and (-0.25, 0.5) give -0.25 + 0.25 =
        // 0.
        glm::vec3 normal{side * 1.0f, 0.5f, 0};
        b.FlatQuad(centre, {0, 0, 0.5f}, slope, normal);
    }
    for (float z : {-0.5f, 0.5f}) {
        // The gable ends, with the ridge corner at the middle of the texture's top edge.
        b.FlatPolygon({{-0.5f, -0.5f, z}, {0.5f, -0.5f, z}, {0, 0.5f, z}}, {{0, 0}, {1, 0}, {0.5f, 1}},
                      {0, 0, z * 2.0f});
    }
    return b.mesh;
}

// A box whose edges are rounded by a fillet of radius `kBevel`: each face is a grid pushed out
// onto the rounded solid, with rows packed into the fillet so the edges catch the light.
MeshData BevelBox() {
    constexpr float kBevel = 0.12f;
    // Half the size of the inner box, 0.38, from which the fillet bulges out by kBevel.
    const float inner = 0.5f - kBevel;
    // Two rows in each fillet are enough at the knight's size and keep a plate at 300 triangles.
    const std::vector<float> steps{-0.5f, -0.5f + kBevel * 0.45f, -inner, inner, 0.5f - kBevel * 0.45f, 0.5f};
    const int n = int(steps.size());
    MeshBuilder b;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            const glm::vec3 normal = axes[axis] * sign;
            const glm::vec3 up = axes[(axis + 2) % 3], right = axes[(axis + 1) % 3];
            std::vector<uint32_t> ids;
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    // A grid point on the plain cube's face, before rounding.
                    const glm::vec3 onCube = normal * 0.5f + right * steps[j] + up * steps[i];
                    // The nearest point of the inner box. The face coordinate is 0.5 against 0.38,
                    // so the difference is never zero and can be normalized.
                    const glm::vec3 core = glm::clamp(onCube, glm::vec3(-inner), glm::vec3(inner));
                    const glm::vec3 out = glm::normalize(onCube - core);
                    // Flat parts stay at 0.5, while the cube corner (0.5, 0.5, 0.5) moves in to
                    // about 0.449 on each axis. Neighbouring faces compute the same position and
                    // normal along their common edge, so shading runs on across it. Texture
                    // coordinates come from the flat grid and still span 0 to 1.
                    ids.push_back(b.Vertex(core + out * kBevel, out, {steps[j] + 0.5f, steps[i] + 0.5f}));
                }
            }
            // The ids lie row by row, n to a row, so i * n + j is column j of row i.
            for (int i = 0; i + 1 < n; ++i)
                for (int j = 0; j + 1 < n; ++j)
                    b.Quad(ids[i * n + j], ids[i * n + j + 1], ids[(i + 1) * n + j + 1], ids[(i + 1) * n + j]);
        }
    }
    return b.mesh;
}

}  // namespace

MeshData BuildProceduralMesh(MeshShape shape) {
    switch (shape) {
        case MeshShape::Box: return Box();
        case MeshShape::Cylinder: return Cylinder();
        case MeshShape::Sphere: return Sphere();
        case MeshShape::Capsule: return Capsule();
        case MeshShape::Plane: return Plane();
        case MeshShape::Ramp: return Ramp();
        case MeshShape::Wedge: return Wedge();
        case MeshShape::BevelBox: return BevelBox();
    }
    // Reached by a value that is no named shape; it gets the box rather than an empty mesh.
    return Box();
}

// MeshMerge fills its shape table from this list too, so a new shape has to be added here as well
// as to the switch above.
const std::vector<MeshShape>& AllMeshShapes() {
    static const std::vector<MeshShape> shapes{MeshShape::Box,   MeshShape::Cylinder, MeshShape::Sphere,
                                               MeshShape::Capsule, MeshShape::Plane, MeshShape::Ramp,
                                               MeshShape::Wedge, MeshShape::BevelBox};
    return shapes;
}

}  // namespace brv

/*
 * Turns a collider description and a scale into a Bullet shape, and gives the matching inner
 * radius. Both functions use the absolute scale, so mirrored objects work, and both apply the same
 * minimum size, so flat or zero-sized colliders still get some thickness. The capsule helpers are
 * shared to keep the two results in agreement.
 */
#include "engine/physics/internal/ColliderShapes.h"
#include "engine/physics/internal/BulletMath.h"
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>

namespace brv {
namespace {

constexpr float kMinSize = 0.001f;

int CapsuleAxis(const ColliderDesc& c) { return std::clamp(c.direction, 0, 2); }

float CapsuleRadius(const ColliderDesc& c, glm::vec3 s) {
    const int axis = CapsuleAxis(c);
    // A capsule stays round, so the larger of the two scales across its axis counts. With axis 1,
    // scale (2, 3, 1) and radius 0.5, that is 2 and the radius becomes 1.
    const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    return std::max(c.radius * across, kMinSize);
}

}  // namespace

std::unique_ptr<btConvexShape> BuildColliderShape(const ColliderDesc& collider, glm::vec3 scale) {
    glm::vec3 s = glm::abs(scale);
    switch (collider.shape) {
    case ColliderShape::Sphere: {
        float radius = std::max(collider.radius * std::max({s.x, s.y, s.z}), kMinSize);
        return std::make_unique<btSphereShape>(radius);
    }
    case ColliderShape::Capsule: {
        float radius = CapsuleRadius(collider, s);
        const int axis = CapsuleAxis(collider);
        // The height includes both caps: 2 * 3 - 2 * 1 = 4 in the example above. A capsule too
        // short for its caps gets 0 and is in effect a sphere.
        float between = std::max(collider.height * s[axis] - 2.0f * radius, 0.0f);  // distance between cap centres
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, between);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, between);
        return std::make_unique<btCapsuleShape>(radius, between);
    }
    case ColliderShape::Box:
    default: {
        // Bullet takes half extents: size (1, 1, 1) with scale (2, -4, 0) gives (1, 2, 0.001).
        glm::vec3 half = glm::max(glm::abs(collider.size) * s * 0.5f, glm::vec3(kMinSize));
        return std::make_unique<btBoxShape>(ToBt(half));
    }
    }
}

float ColliderInnerRadius(const ColliderDesc& collider, glm::vec3 scale) {
    glm::vec3 s = glm::abs(scale);
    switch (collider.shape) {
    case ColliderShape::Sphere: return std::max(collider.radius * std::max({s.x, s.y, s.z}), kMinSize);
    case ColliderShape::Capsule: return CapsuleRadius(collider, s);
    case ColliderShape::Box:
    default: {
        glm::vec3 half = glm::abs(collider.size) * s * 0.5f;
        // The thinnest side decides: size (1, 2, 4) at scale 1 gives 0.5.
        return std::max(std::min({half.x, half.y, half.z}), kMinSize);
    }
    }
}

}  // namespace brv

#pragma once
// Builds the Bullet shape of a collider at a given scale. Internal to the physics folder.
#include "engine/physics/PhysicsTypes.h"
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <memory>

namespace brv {

// Box: size * |scale|; sphere: radius * max |scale|; capsule: radius * max(|x|, |z|), total
// height * |y| (never shorter than its two caps). Tiny or zero sizes are clamped to 1 mm.
std::unique_ptr<btConvexShape> BuildColliderShape(const ColliderDesc& collider, glm::vec3 scale);

// Radius of a sphere that fits inside the scaled shape; sizes continuous collision.
float ColliderInnerRadius(const ColliderDesc& collider, glm::vec3 scale);

// The collider centre in the body's local frame, scaled.
inline glm::vec3 ColliderOffset(const ColliderDesc& collider, glm::vec3 scale) { return collider.center * scale; }

}  // namespace brv

#pragma once
// The scene's side of physics: the world of all colliders, kept in step with the transforms of
// their objects, trigger notifications delivered to the objects' components, and casts that
// answer with the collider hit.
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Handle.h"

#include <optional>
#include <vector>

namespace brv {

class Scene;
class Collider;
class GameObject;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsScene {
public:
    explicit PhysicsScene(Scene& scene);
    ~PhysicsScene();

    PhysicsWorld& World() { return world; }
    const PhysicsWorld& World() const { return world; }

    // One fixed step: move bodies to their objects, simulate, move simulated objects to their
    // bodies, deliver trigger notifications.
    void Step(float dt);
    // Moves every body to its object now (casts right after moving things). Only colliders whose
    // objects moved, changed layer or components since, and those with rigid bodies, are visited.
    void SyncTransforms();
    // An object with colliders moved (or changed layer): its bodies follow at the next sync.
    void Moved(GameObject& object);
    // A component joined or left an object with colliders: its rigid body may have changed.
    void ComponentsChanged(GameObject& object);
    size_t ColliderCount() const { return colliderCount; }

    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      uint32_t layerMask, bool hitTriggers = false);
    std::optional<RaycastHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                         uint32_t layerMask, bool hitTriggers = false);
    std::optional<RaycastHit> CapsuleCast(glm::vec3 point1, glm::vec3 point2, float radius, glm::vec3 direction,
                                          float maxDistance, uint32_t layerMask, bool hitTriggers = false);
    std::vector<RaycastHit> CapsuleCastAll(glm::vec3 point1, glm::vec3 point2, float radius, glm::vec3 direction,
                                           float maxDistance, uint32_t layerMask, bool hitTriggers = false);
    std::vector<Collider*> OverlapSphere(glm::vec3 centre, float radius, uint32_t layerMask,
                                         bool hitTriggers = false);

    // Collider of a body's user data; nullptr once the collider is gone.
    static Collider* ColliderOf(uint64_t userData);
    static uint64_t UserDataOf(const Collider* collider);

private:
    friend class Collider;
    void Add(Collider* collider);
    void Remove(Collider* collider);
    void Queue(Collider* collider);
    // Keeps `rigid` to the colliders that have a rigid body on their object.
    void SortRigid(Collider* collider);
    static bool SyncsBefore(const Collider* a, const Collider* b);
    std::optional<RaycastHit> ToHit(const std::optional<Hit>& hit) const;

    Scene& scene;
    PhysicsWorld world;
    // Colliders are handled in the order their bodies were made, as one list of them all would.
    uint64_t nextSyncOrder = 1;
    size_t colliderCount = 0;
    // Since the last sync. Handles: a collider that leaves stays listed (unflagged) until then.
    std::vector<Handle<Collider>> moved;
    std::vector<Collider*> rigid;  // by sync order: physics moves these, or they may switch any time
    std::vector<Collider*> work;
};

// Bit mask of the given layers.
inline uint32_t LayerMask(std::initializer_list<int> layers) {
    uint32_t mask = 0;
    for (int l : layers) mask |= 1u << (l & 31);
    return mask;
}

}  // namespace brv

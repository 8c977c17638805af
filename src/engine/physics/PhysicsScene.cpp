/*
 * Couples the scene's objects to the physics world in both directions. Changes to objects flag
 * their colliders in `moved`, and SyncTransforms visits those along with the ones in `rigid`, in
 * creation order. Step syncs first, simulates, writes simulated poses back and then hands out the
 * trigger events. The casts and the overlap test also sync first, so they see the moves reported
 * up to that moment. Bodies name their colliders by a number holding slot and generation, not by
 * pointer, so results about a collider that is gone are dropped.
 */
#include "engine/physics/PhysicsScene.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace brv {

bool PhysicsScene::SyncsBefore(const Collider* a, const Collider* b) { return a->syncOrder < b->syncOrder; }

PhysicsScene::PhysicsScene(Scene& s) : scene(s) {}
PhysicsScene::~PhysicsScene() = default;

// The generation goes in the high half and the slot index in the low half: slot 7 at generation 3
// gives 0x0000000300000007. ColliderOf splits the number the same way.
uint64_t PhysicsScene::UserDataOf(const Collider* c) {
    return (uint64_t(c->SlotGeneration()) << 32) | c->SlotIndex();
}

Collider* PhysicsScene::ColliderOf(uint64_t userData) {
    return static_cast<Collider*>(EntityTable::Lookup(uint32_t(userData & 0xFFFFFFFFu), uint32_t(userData >> 32)));
}

void PhysicsScene::Add(Collider* c) {
    // The counter only grows, so a new collider sorts after those already in `rigid`, and one that
    // is removed and added again moves to the end of the order.
    c->syncOrder = nextSyncOrder++;
    ++colliderCount;
    c->Object().bodies.push_back(c);
    SortRigid(c);
}

void PhysicsScene::Remove(Collider* c) {
    std::vector<Collider*>& bodies = c->Object().bodies;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), c), bodies.end());
    --colliderCount;
    if (c->inRigid) rigid.erase(std::remove(rigid.begin(), rigid.end(), c), rigid.end());
    // With `queued` cleared, SyncTransforms skips the handle that may still be listed in `moved`,
    // so that list need not be searched here.
    c->queued = c->inRigid = false;
}

void PhysicsScene::Queue(Collider* c) {
    if (c->queued) return;
    c->queued = true;
    moved.push_back(c);
}

void PhysicsScene::Moved(GameObject& object) {
    for (Collider* c : object.bodies) Queue(c);
}

void PhysicsScene::ComponentsChanged(GameObject& object) {
    for (Collider* c : object.bodies) SortRigid(c);
}

void PhysicsScene::SortRigid(Collider* c) {
    const bool has = c->AttachedRigidbody() != nullptr;
    if (has == c->inRigid) return;
    c->inRigid = has;
    if (has) {
        // Inserting in place keeps the list sorted: with orders 2, 5 and 9 present, a collider of
        // order 7 goes before 9.
        rigid.insert(std::upper_bound(rigid.begin(), rigid.end(), c, SyncsBefore), c);
    } else {
        rigid.erase(std::remove(rigid.begin(), rigid.end(), c), rigid.end());
        // Its transform may have moved while physics owned it.
        Queue(c);
    }
}

void PhysicsScene::SyncTransforms() {
    if (moved.empty() && rigid.empty()) return;
    work.clear();
    // Queued ones are left out here because they arrive through `moved` below; taking them from
    // both lists would sync them twice.
    for (Collider* c : rigid)
        if (!c->queued) work.push_back(c);
    for (const Handle<Collider>& h : moved)
        if (Collider* c = h.Get(); c && c->queued) {
            c->queued = false;  // listed twice when it left and came back: once is enough
            work.push_back(c);
        }
    moved.clear();
    std::sort(work.begin(), work.end(), SyncsBefore);
    for (Collider* c : work) {
        if (!c->body) continue;
        Rigidbody* rb = c->AttachedRigidbody();
        if (rb && !rb->IsKinematic() && !c->isTrigger) continue;  // physics moves these
        const Transform& t = c->GetTransform();
        const glm::vec3 p = t.Position();
        const glm::quat q = t.Rotation();
        const glm::vec3 s = t.LossyScale();
        // Checked apart from the pose, so a layer change on an object that stood still is passed
        // on too.
        if (c->Object().Layer() != c->syncedLayer) {
            c->syncedLayer = c->Object().Layer();
            world.SetLayer(c->body, c->syncedLayer);
        }
        // The comparison is exact. It spares unmoved kinematic bodies, which are visited at each
        // sync through `rigid`, a SetTransform that would wake their neighbours.
        if (p == c->syncedPosition && q == c->syncedRotation && s == c->syncedScale) continue;
        c->syncedPosition = p;
        c->syncedRotation = q;
        c->syncedScale = s;
        world.SetTransform(c->body, p, q, s);
    }
    work.clear();
}

void PhysicsScene::Step(float dt) {
    SyncTransforms();
    world.Step(dt);
    // Simulated bodies move their objects.
    for (size_t i = 0; i < rigid.size(); ++i) {
        Collider* c = rigid[i];
        Rigidbody* rb = c->body ? c->AttachedRigidbody() : nullptr;
        if (!rb || rb->IsKinematic() || c->isTrigger) continue;
        glm::vec3 p;
        glm::quat q;
        if (!world.GetTransform(c->body, p, q)) continue;
        c->GetTransform().SetPosition(p);
        c->GetTransform().SetRotation(q);
        // Read back from the transform instead of taken from p and q, so the stored pose is what a
        // later sync will compare against if the body turns kinematic.
        c->syncedPosition = c->GetTransform().Position();
        c->syncedRotation = c->GetTransform().Rotation();
    }
    // Copy: a receiver may destroy colliders or make new ones.
    const std::vector<TriggerEvent> events = world.TriggerEvents();
    for (const TriggerEvent& e : events) {
        // Looked up anew for each event, since a receiver of an earlier one may have destroyed
        // either collider. Such an event is dropped, exits included.
        Collider* trigger = ColliderOf(e.triggerUser);
        Collider* other = ColliderOf(e.otherUser);
        if (!trigger || !other) continue;
        auto deliver = [&](Collider* to, Collider* about) {
            GameObject& o = to->Object();
            if (o.IsDestroyed()) return;
            // Handles are gathered up front because a callback may add or remove components while
            // they are being notified; one destroyed meanwhile is skipped.
            std::vector<Handle<Component>> receivers;
            for (const auto& comp : o.Components()) receivers.emplace_back(comp.get());
            for (const Handle<Component>& h : receivers) {
                Component* comp = h.Get();
                if (!comp || !comp->IsActiveAndEnabled() || !ColliderOf(UserDataOf(about))) continue;
                switch (e.phase) {
                    case TriggerPhase::Enter: comp->OnTriggerEnter(*about); break;
                    case TriggerPhase::Stay: comp->OnTriggerStay(*about); break;
                    case TriggerPhase::Exit: comp->OnTriggerExit(*about); break;
                }
            }
        };
        deliver(trigger, other);
        if (ColliderOf(e.triggerUser) && ColliderOf(e.otherUser)) deliver(other, trigger);
    }
}

std::optional<RaycastHit> PhysicsScene::ToHit(const std::optional<Hit>& hit) const {
    if (!hit) return std::nullopt;
    Collider* c = ColliderOf(hit->userData);
    // A body whose collider is gone counts as no hit, so callers never get a hit with a null
    // collider.
    if (!c) return std::nullopt;
    return RaycastHit{c, &c->Object(), hit->point, hit->normal, hit->distance};
}

std::optional<RaycastHit> PhysicsScene::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                uint32_t mask, bool hitTriggers) {
    SyncTransforms();
    return ToHit(world.Raycast(origin, direction, maxDistance, mask, hitTriggers));
}

std::optional<RaycastHit> PhysicsScene::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                                   float maxDistance, uint32_t mask, bool hitTriggers) {
    SyncTransforms();
    return ToHit(world.SphereCast(origin, radius, direction, maxDistance, mask, hitTriggers));
}

std::optional<RaycastHit> PhysicsScene::CapsuleCast(glm::vec3 p1, glm::vec3 p2, float radius, glm::vec3 direction,
                                                    float maxDistance, uint32_t mask, bool hitTriggers) {
    SyncTransforms();
    return ToHit(world.CapsuleCast(p1, p2, radius, direction, maxDistance, mask, hitTriggers));
}

std::vector<RaycastHit> PhysicsScene::CapsuleCastAll(glm::vec3 p1, glm::vec3 p2, float radius, glm::vec3 direction,
                                                     float maxDistance, uint32_t mask, bool hitTriggers) {
    SyncTransforms();
    std::vector<RaycastHit> hits;
    for (const Hit& h : world.CapsuleCastAll(p1, p2, radius, direction, maxDistance, mask, hitTriggers))
        if (auto r = ToHit(h)) hits.push_back(*r);
    return hits;
}

std::vector<Collider*> PhysicsScene::OverlapSphere(glm::vec3 centre, float radius, uint32_t mask, bool hitTriggers) {
    SyncTransforms();
    std::vector<Collider*> found;
    for (BodyId b : world.OverlapSphere(centre, radius, mask, hitTriggers))
        if (Collider* c = ColliderOf(world.UserData(b))) found.push_back(c);
    return found;
}

}  // namespace brv

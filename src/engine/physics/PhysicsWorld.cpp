// Body lifetime, transforms, enabling and layers. Dynamics, triggers and queries live in
// their own files.
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/ColliderShapes.h"
#include "engine/physics/internal/WorldImpl.h"
#include <algorithm>

namespace brv {
namespace {

int ClampLayer(int layer) { return std::clamp(layer, 0, 31); }

// Collects no hits of its own: it wakes each dynamic body whose bounding box the broadphase
// reports. Static and kinematic bodies are passed over.
struct WakeCallback : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (btRigidBody* rigid = btRigidBody::upcast(object); rigid && !rigid->isStaticOrKinematicObject())
            rigid->activate(true);
        // Returning true keeps the broadphase walk going, so one test wakes every body in the box
        // and not just the first.
        return true;
    }
};

}  // namespace

// Drops pairs with a ghost on either side before any contact work is done. UpdateTriggers swaps in
// Bullet's default callback while it tests triggers and puts this one back afterwards, so the two
// passes must not overlap.
void SimulationNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->getInternalType() == btCollisionObject::CO_GHOST_OBJECT ||
        b->getInternalType() == btCollisionObject::CO_GHOST_OBJECT)
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Decides whether two overlapping boxes become a pair at all. A trigger against a static collider
// goes on to the layer matrix, while a kinematic body against a static one is refused, since
// neither can be pushed.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const PhysicsBody* a = BodyOf(proxy0);
    const PhysicsBody* b = BodyOf(proxy1);
    // Proxies without a body of ours fall back to Bullet's usual rule: each side's mask must
    // contain the other's group.
    if (!a || !b) {
        return (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) &&
               (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask);
    }
    if (a->IsTrigger() && b->IsTrigger()) return false;
    if (!a->IsTrigger() && !b->IsTrigger() && !a->IsDynamic() && !b->IsDynamic()) return false;
    return layers->Collides(a->collider.layer, b->collider.layer);
}

PhysicsWorld::Impl::Impl() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    dispatcher->setNearCallback(SimulationNearCallback);
    broadphase = std::make_unique<btDbvtBroadphase>();
    // The filter holds a pointer to the matrix, so it reads later layer changes directly. Pairs
    // that already exist are not filtered again, which is why SetLayerCollision re-inserts the
    // bodies.
    pairFilter.layers = &layers;
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    // Bullet fills a ghost object's own pair cache through this callback. Without it the triggers'
    // caches would stay empty.
    broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(ToBt(gravity));
    // Only moving bodies need their boxes refreshed each step; SetTransform refreshes the rest.
    world->setForceUpdateAllAabbs(false);
}

// Teardown runs from the dependents down: constraints refer to bodies, and the world refers to
// both. Each is taken out while what it points to still exists, and the slots free the bodies
// last.
PhysicsWorld::Impl::~Impl() {
    for (JointSlot& slot : jointSlots)
        if (slot.joint) world->removeConstraint(slot.joint->constraint.get());
    jointSlots.clear();
    for (Slot& slot : slots)
        if (slot.body && slot.body->InWorld()) RemoveFromWorld(*slot.body);
    world.reset();
    slots.clear();
}

// An id is good only if its slot is filled and the generations match. With slot 3 now at
// generation 2, an old id {3, 1} gives nullptr even though another body lives there.
PhysicsBody* PhysicsWorld::Impl::Find(BodyId id) const {
    if (!id || id.index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.index];
    if (!slot.body || slot.generation != id.generation) return nullptr;
    return slot.body.get();
}

// Gives nullptr for static bodies and triggers as well as dead ids, so one check covers all three.
PhysicsBody* PhysicsWorld::Impl::FindRigid(BodyId id) const {
    PhysicsBody* body = Find(id);
    return body && body->kind == BodyKind::Rigid ? body : nullptr;
}

// With scale 1, position (5, 0, 0), a centre offset of (0, 1, 0) and a quarter turn about z, the
// offset turns to (-1, 0, 0) and Bullet gets the origin (4, 0, 0). GetTransform takes the same
// offset off again.
btTransform PhysicsWorld::Impl::BulletTransform(const PhysicsBody& body, glm::vec3 position, glm::quat rotation) const {
    // Bullet's body origin is the collider centre, which is also the centre of mass.
    glm::quat r = SafeRotation(rotation);
    glm::vec3 centre = position + r * ColliderOffset(body.collider, body.scale);
    return btTransform(ToBt(r), ToBt(centre));
}

// Builds the shape and Bullet object first, then claims a slot, and enters the world last.
// Inserting can run the pair filter, which needs the body's kind and layer to be settled.
BodyId PhysicsWorld::Impl::Create(BodyKind kind, const ColliderDesc& collider, const RigidBodyDesc& rigid,
                                  glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    auto body = std::make_unique<PhysicsBody>();
    body->kind = kind;
    body->collider = collider;
    // The layer is later used as a shift count and a row index, so it has to be within 0..31 from
    // here on.
    body->collider.layer = ClampLayer(collider.layer);
    body->rigid = rigid;
    body->rigid.mass = std::max(rigid.mass, kMinMass);
    body->scale = scale;
    body->shape = BuildColliderShape(body->collider, scale);
    btTransform transform = BulletTransform(*body, position, rotation);

    if (kind == BodyKind::Trigger) {
        auto ghost = std::make_unique<btPairCachingGhostObject>();
        ghost->setCollisionShape(body->shape.get());
        ghost->setWorldTransform(transform);
        ghost->setInterpolationWorldTransform(transform);
        // Other bodies pass through a trigger: contacts with it are found but never answered with
        // a push.
        ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        body->object = std::move(ghost);
    } else {
        // Mass 0 makes Bullet start the body as static; ApplyMotionType then sets what its kind
        // calls for. There is no motion state, so poses are read from and written to the body
        // itself.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body->shape.get());
        info.m_startWorldTransform = transform;
        auto rigidBody = std::make_unique<btRigidBody>(info);
        // Bullet's default sleep thresholds stop slow rolling far too early.
        rigidBody->setSleepingThresholds(0.1f, 0.1f);
        body->object = std::move(rigidBody);
        ApplyMotionType(*body);
    }
    body->object->setUserPointer(body.get());

    uint32_t index;
    // Reuses the slot freed last. Its generation was already raised in Release, so ids of the
    // former body stay dead.
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = uint32_t(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    body->id = BodyId{index, slot.generation};
    body->object->setUserIndex(int(index));
    slot.body = std::move(body);
    ++aliveCount;
    if (slot.body->IsDynamic()) ++dynamicCount;
    // Kept sorted by slot index, because UpdateTriggers walks this list and so reports events in
    // trigger order, whatever order the triggers were made in.
    if (kind == BodyKind::Trigger)
        triggerSlots.insert(std::lower_bound(triggerSlots.begin(), triggerSlots.end(), index), index);
    AddToWorld(*slot.body);
    return slot.body->id;
}

// Joints go first because their constraints point at the body, and the neighbours are woken while
// the body is still in the world, since WakeAround does nothing once it is out. The reference is
// dangling after the slot is reset, so the index is copied beforehand.
void PhysicsWorld::Impl::Release(PhysicsBody& body) {
    ReleaseJointsOf(body.id);
    WakeAround(body);
    if (body.InWorld()) RemoveFromWorld(body);
    Slot& slot = slots[body.id.index];
    uint32_t index = body.id.index;
    if (body.IsTrigger()) triggerSlots.erase(std::lower_bound(triggerSlots.begin(), triggerSlots.end(), index));
    if (body.IsDynamic()) --dynamicCount;
    slot.body.reset();
    --aliveCount;
    // After 4294967295 the generation wraps to 0, which marks an id as never alive. Such a slot is
    // retired instead of being handed out again.
    if (++slot.generation != 0) freeSlots.push_back(index);
}

// Group and mask are copied into the broadphase proxy here, so a later change of layer or matrix
// takes effect only through Readd. Layer 3, for example, gives group 8 and row 3 as the mask.
void PhysicsWorld::Impl::AddToWorld(PhysicsBody& body) {
    int layer = body.collider.layer;
    int group = int(1u << layer);
    int mask = int(layers.rows[layer]);
    if (body.IsTrigger()) {
        world->addCollisionObject(body.object.get(), group, mask);
        // Kept active so that Bullet goes on refreshing its box each step; with forced updates
        // off, sleeping objects are skipped.
        body.object->forceActivationState(DISABLE_DEACTIVATION);
        return;
    }
    btRigidBody* rigid = body.Rigid();
    world->addRigidBody(rigid, group, mask);
    if (body.IsKinematic()) {
        rigid->forceActivationState(DISABLE_DEACTIVATION);
    } else if (body.IsDynamic()) {
        // Forced, because a plain state change cannot undo DISABLE_DEACTIVATION, which a body that
        // was kinematic before may still carry.
        rigid->forceActivationState(ACTIVE_TAG);
        rigid->activate(true);
    }
}

void PhysicsWorld::Impl::RemoveFromWorld(PhysicsBody& body) {
    if (btRigidBody* rigid = body.Rigid())
        world->removeRigidBody(rigid);
    else
        world->removeCollisionObject(body.object.get());
}

void PhysicsWorld::Impl::Readd(PhysicsBody& body) {
    if (!body.InWorld()) return;
    RemoveFromWorld(body);
    AddToWorld(body);
}

void PhysicsWorld::Impl::RebuildShape(PhysicsBody& body) {
    // Only while out of the world: cached pair algorithms must not see the swap.
    std::unique_ptr<btConvexShape> shape = BuildColliderShape(body.collider, body.scale);
    // The object is pointed at the new shape before the old one is freed by the move below, so it
    // never holds a dead pointer.
    body.object->setCollisionShape(shape.get());
    body.shape = std::move(shape);
    if (body.kind == BodyKind::Rigid) ApplyMotionType(body);
}

// A sleeping body does not notice that its support moved or vanished, so callers run this before
// and after such changes. The box is widened by 0.05 on each side to reach bodies resting with a
// small gap.
void PhysicsWorld::Impl::WakeAround(const PhysicsBody& body) {
    if (dynamicCount == 0 || !body.InWorld()) return;
    btVector3 low, high;
    body.shape->getAabb(body.object->getWorldTransform(), low, high);
    btVector3 margin(0.05f, 0.05f, 0.05f);
    WakeCallback wake;
    broadphase->aabbTest(low - margin, high + margin, wake);
}

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
// Moving hands over the pointer only. Bullet keeps pointers into Impl, such as the pair filter and
// the layer matrix, and these stay valid because Impl itself does not move. The world moved from
// may only be destroyed or assigned to.
PhysicsWorld::PhysicsWorld(PhysicsWorld&&) noexcept = default;
PhysicsWorld& PhysicsWorld::operator=(PhysicsWorld&&) noexcept = default;

// A trigger collider makes a trigger here just as in CreateRigidBody, so isTrigger outranks the
// function chosen.
BodyId PhysicsWorld::CreateStatic(const ColliderDesc& collider, glm::vec3 position, glm::quat rotation,
                                  glm::vec3 scale) {
    return impl->Create(collider.isTrigger ? BodyKind::Trigger : BodyKind::Static, collider, RigidBodyDesc{},
                        position, rotation, scale);
}

BodyId PhysicsWorld::CreateRigidBody(const ColliderDesc& collider, const RigidBodyDesc& rigidBody,
                                     glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    return impl->Create(collider.isTrigger ? BodyKind::Trigger : BodyKind::Rigid, collider, rigidBody, position,
                        rotation, scale);
}

void PhysicsWorld::Destroy(BodyId id) {
    if (PhysicsBody* body = impl->Find(id)) impl->Release(*body);
}

bool PhysicsWorld::IsAlive(BodyId id) const { return impl->Find(id) != nullptr; }

size_t PhysicsWorld::BodyCount() const { return impl->aliveCount; }

void PhysicsWorld::SetTransform(BodyId id, glm::vec3 position, glm::quat rotation) {
    if (PhysicsBody* body = impl->Find(id)) SetTransform(id, position, rotation, body->scale);
}

// Wakes the neighbours at the old place, moves the body, then wakes those at the new place. A dead
// id or a non-finite position or scale leaves everything untouched.
void PhysicsWorld::SetTransform(BodyId id, glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    PhysicsBody* body = impl->Find(id);
    if (!body || !IsFinite(position) || !IsFinite(scale)) return;
    bool inWorld = body->InWorld();
    impl->WakeAround(*body);
    bool rescale = scale != body->scale;
    if (rescale) {
        // RebuildShape needs the body out of the world. It goes back in only after the new pose is
        // set, so its proxy is made with the right box straight away.
        if (inWorld) impl->RemoveFromWorld(*body);
        body->scale = scale;
        impl->RebuildShape(*body);
    }

    btTransform transform = impl->BulletTransform(*body, position, rotation);
    if (btRigidBody* rigid = body->Rigid()) {
        if (body->IsKinematic()) {
            // Keep the last step's pose as the interpolation start: the step turns the move into
            // the velocity that pushes other bodies.
            rigid->setWorldTransform(transform);
        } else {
            // Also moves the interpolation pose, so the jump is not read as motion; the velocity
            // is kept.
            rigid->setCenterOfMassTransform(transform);
            if (body->IsDynamic()) rigid->activate(true);
        }
    } else {
        body->object->setWorldTransform(transform);
        body->object->setInterpolationWorldTransform(transform);
    }

    if (rescale) {
        if (inWorld) impl->AddToWorld(*body);
    } else if (inWorld) {
        // Static bodies get no box refresh from the step, so without this queries and pairs would
        // still find the body at its old place.
        impl->world->updateSingleAabb(body->object.get());
    }
    impl->WakeAround(*body);
}

bool PhysicsWorld::GetTransform(BodyId id, glm::vec3& position, glm::quat& rotation) const {
    PhysicsBody* body = impl->Find(id);
    if (!body) return false;
    const btTransform& transform = body->object->getWorldTransform();
    rotation = ToGlm(transform.getRotation());
    position = ToGlm(transform.getOrigin()) - rotation * ColliderOffset(body->collider, body->scale);
    return true;
}

glm::vec3 PhysicsWorld::GetScale(BodyId id) const {
    PhysicsBody* body = impl->Find(id);
    return body ? body->scale : glm::vec3(1.0f);
}

// An unchanged state returns early, as adding a body twice would corrupt the world's lists. Waking
// comes after the add but before the removal, because it needs the body in the world.
void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    PhysicsBody* body = impl->Find(id);
    if (!body || body->enabled == enabled) return;
    body->enabled = enabled;
    if (enabled) {
        // A kinematic body moved while disabled must not push with the whole move on return.
        if (body->IsKinematic()) body->object->setInterpolationWorldTransform(body->object->getWorldTransform());
        impl->AddToWorld(*body);
        impl->WakeAround(*body);
    } else {
        impl->WakeAround(*body);
        impl->RemoveFromWorld(*body);
        // Forgets the contacts without Exit events; on return, whatever still touches this trigger
        // is reported as Enter again.
        body->touching.clear();
    }
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
    PhysicsBody* body = impl->Find(id);
    return body && body->enabled;
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    PhysicsBody* body = impl->Find(id);
    if (!body) return;
    // Clamped before the comparison, so asking for layer 40 on a body already on 31 changes
    // nothing.
    layer = ClampLayer(layer);
    if (body->collider.layer == layer) return;
    body->collider.layer = layer;
    impl->WakeAround(*body);
    impl->Readd(*body);  // drops pairs the new layer no longer allows
}

// A dead id reads as layer 0, the same as a live body on layer 0; IsAlive tells them apart.
int PhysicsWorld::GetLayer(BodyId id) const {
    PhysicsBody* body = impl->Find(id);
    return body ? body->collider.layer : 0;
}

uint64_t PhysicsWorld::UserData(BodyId id) const {
    PhysicsBody* body = impl->Find(id);
    return body ? body->collider.userData : 0;
}

void PhysicsWorld::SetUserData(BodyId id, uint64_t userData) {
    if (PhysicsBody* body = impl->Find(id)) body->collider.userData = userData;
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
    PhysicsBody* body = impl->Find(id);
    return body && body->IsTrigger();
}

// Writes both rows to keep the matrix symmetric. Turning layers 2 and 5 on sets bit 5 in row 2 and
// bit 2 in row 5. The early return matters, as a real change re-inserts every body in the world.
void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    layerA = ClampLayer(layerA);
    layerB = ClampLayer(layerB);
    if (GetLayerCollision(layerA, layerB) == collide) return;
    uint32_t& rowA = impl->layers.rows[layerA];
    uint32_t& rowB = impl->layers.rows[layerB];
    rowA = collide ? rowA | (1u << layerB) : rowA & ~(1u << layerB);
    rowB = collide ? rowB | (1u << layerA) : rowB & ~(1u << layerA);
    // Masks are baked into proxies and existing pairs: re-insert every body.
    for (Impl::Slot& slot : impl->slots)
        if (slot.body) impl->Readd(*slot.body);
}

bool PhysicsWorld::GetLayerCollision(int layerA, int layerB) const {
    return impl->layers.Collides(ClampLayer(layerA), ClampLayer(layerB));
}

}  // namespace brv

// Ray, shape casts and overlap tests against the world, filtered by a layer mask.
//
// Bullet's convexSweepTest can miss bodies the shape already overlaps at its start, so every
// shape cast first runs a contact test there and reports those bodies at distance 0.
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/WorldImpl.h"
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>

namespace brv {
namespace {

// Caps the sweep so that an infinite maxDistance still gives a finite end point.
constexpr float kMaxQueryDistance = 100000.0f;
// A zero or negative radius is raised to this, so the probe stays a valid shape.
constexpr float kMinQueryRadius = 0.0001f;
constexpr float kMinLength = 1e-6f;

// Decides which bodies a query may see. The callbacks below call it from needsCollision in place
// of Bullet's own group and mask test, so a body's Bullet filter plays no part in queries.
struct QueryFilter {
    uint32_t layerMask = 0;
    bool hitTriggers = false;

    bool Accepts(const btBroadphaseProxy* proxy) const {
        const PhysicsBody* body = BodyOf(proxy);
        // Bit n of the mask stands for layer n: layer 3 with mask 8 gives (8 >> 3) & 1 = 1 and
        // passes. The layer must stay below 32 for the shift to be defined.
        if (!body || !((layerMask >> body->collider.layer) & 1u)) return false;
        return hitTriggers || !body->IsTrigger();
    }
};

// A normalised direction and a usable length; length 0 means "no sweep".
struct Sweep {
    glm::vec3 direction{0.0f};
    float length = 0.0f;
};

// Distances are in world units whatever the length of the direction: (0, 0, 4) with a maxDistance
// of 10 becomes (0, 0, 1) and 10.
Sweep MakeSweep(glm::vec3 direction, float maxDistance) {
    Sweep sweep;
    float dirLength = glm::length(direction);
    // The comparisons are negated so that NaN fails them too and ends as "no sweep".
    if (!(dirLength > kMinLength) || !std::isfinite(dirLength) || !(maxDistance > kMinLength)) return sweep;
    sweep.direction = direction / dirLength;
    sweep.length = std::min(maxDistance, kMaxQueryDistance);
    return sweep;
}

// Needs an object that belongs to a body, as BodyOf is used unchecked; the query callbacks
// guarantee it, since the filter turns away proxies without one.
Hit MakeHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal, float distance) {
    const PhysicsBody* body = BodyOf(object);
    Hit hit;
    hit.body = body->id;
    hit.userData = body->collider.userData;
    hit.point = ToGlm(point);
    float length = normal.length();
    // A normal too short to normalise is reported as zero instead of dividing by almost nothing.
    hit.normal = length > kMinLength ? ToGlm(normal / length) : glm::vec3(0.0f);
    hit.distance = distance;
    return hit;
}

// Ties go to the lower id, which matters because every body overlapped at the start has distance
// 0. Results then do not depend on the order in which Bullet found them.
bool HitLess(const Hit& a, const Hit& b) {
    return a.distance != b.distance ? a.distance < b.distance : IdLess(a.body, b.body);
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    QueryFilter filter;
    RayCallback(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {
        // The subsimplex default lands a few millimetres off curved shapes.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
};

struct ClosestSweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    QueryFilter filter;
    ClosestSweepCallback(const btVector3& from, const btVector3& to, QueryFilter f)
        : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
};

// Keeps every body the sweep reaches; leaving m_closestHitFraction at 1 makes Bullet test them all.
struct AllSweepCallback : btCollisionWorld::ConvexResultCallback {
    // One entry per object, holding its earliest hit in world space.
    struct Entry {
        const btCollisionObject* object;
        float fraction;
        btVector3 point;
        btVector3 normal;
    };
    QueryFilter filter;
    std::vector<Entry> entries;

    explicit AllSweepCallback(QueryFilter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // Bullet may give the normal in the hit object's own axes, in which case it has to be
        // turned by that object's rotation.
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // A compound or mesh can report several hits for one object, so a later one replaces the
        // entry only when its fraction is smaller.
        for (Entry& entry : entries) {
            if (entry.object != result.m_hitCollisionObject) continue;
            // Despite its name, m_hitPointLocal holds a world position in a convex sweep, so it
            // needs no transform.
            if (result.m_hitFraction < entry.fraction) entry = {entry.object, result.m_hitFraction, result.m_hitPointLocal, normal};
            return m_closestHitFraction;
        }
        entries.push_back({result.m_hitCollisionObject, result.m_hitFraction, result.m_hitPointLocal, normal});
        return m_closestHitFraction;
    }
};

// Bodies touching the probe, each with its deepest contact: the point on that body and its
// normal facing the probe.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    // The distance is negative when the shapes overlap, so the deepest contact is the smallest
    // number.
    struct Entry {
        const btCollisionObject* object;
        float distance;
        btVector3 point;
        btVector3 normal;
    };
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<Entry> entries;

    OverlapCallback(QueryFilter f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper* wrap1, int, int) override {
        float distance = point.getDistance();
        // Bullet also reports near misses with a small positive gap; those beyond kTouchSlop do
        // not count as touching. NaN is dropped as well.
        if (!(distance <= kTouchSlop)) return 0;
        // The probe may come in as either side of the pair. m_normalWorldOnB points from B to A,
        // so it already faces the probe when the probe is A and is flipped otherwise.
        bool otherIsB = wrap0->getCollisionObject() == probe;
        const btCollisionObject* other = otherIsB ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        btVector3 at = otherIsB ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
        btVector3 normal = otherIsB ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        for (Entry& entry : entries) {
            if (entry.object != other) continue;
            // A contact at -0.03 replaces one at -0.01.
            if (distance < entry.distance) entry = {other, distance, at, normal};
            return 0;
        }
        entries.push_back({other, distance, at, normal});
        return 0;
    }
};

// How deep a body sits in the fixed bodies around it, measured along one direction.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsBody& body;
    const LayerMatrix& layers;
    btVector3 direction;
    float depth = 0.0f;

    PenetrationCallback(const PhysicsBody& b, const LayerMatrix& l, const btVector3& d)
        : body(b), layers(l), direction(d) {}
    // Only static and kinematic bodies that the layer matrix lets this body hit are measured;
    // dynamic ones and triggers are passed over.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsBody* other = BodyOf(proxy);
        return other && other != &body && !other->IsTrigger() && !other->IsDynamic() &&
               layers.Collides(body.collider.layer, other->collider.layer);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float distance = point.getDistance();
        // Only real overlap counts here; a touching contact at distance 0 adds no depth.
        if (!(distance < 0.0f)) return 0;
        // The normal on B points towards A: the way out for the body when it is A.
        const btVector3 out = wrap0->getCollisionObject() == body.object.get() ? point.m_normalWorldOnB
                                                                                : -point.m_normalWorldOnB;
        const float along = out.dot(direction);
        // along is the cosine between the way out and the asked direction, so dividing turns depth
        // along the normal into travel along the direction: 0.1 deep at a cosine of 0.8 needs
        // 0.125. Contacts more than 60 degrees off are ignored, as the quotient grows without
        // limit towards a right angle. The largest need wins, not the sum.
        if (along >= 0.5f) depth = std::max(depth, -distance / along);
        return 0;
    }
};

// A capsule shape between two cap centres, standing along its local y.
struct CapsuleProbe {
    btCapsuleShape shape;
    btTransform transform;

    // Bullet's capsule height is the distance between the cap centres, without the caps: points 1
    // apart with radius 0.5 make a capsule 2 long in all.
    CapsuleProbe(glm::vec3 point1, glm::vec3 point2, float radius)
        : shape(std::max(radius, kMinQueryRadius), glm::length(point2 - point1)) {
        glm::vec3 axis = point2 - point1;
        float length = glm::length(axis);
        btQuaternion rotation = btQuaternion::getIdentity();
        // When the points coincide there is no axis to normalise; the identity rotation stays and
        // the capsule is in effect a sphere.
        if (length > kMinLength) rotation = shortestArcQuat(btVector3(0, 1, 0), ToBt(axis / length));
        transform = btTransform(rotation, ToBt(0.5f * (point1 + point2)));
    }
};

// Runs shape queries in two stages. Overlaps finds what the shape touches where it stands, and
// Closest and All then sweep it for what lies further along. It holds only a reference to the
// world data and is made afresh for each query.
class QueryRunner {
public:
    explicit QueryRunner(PhysicsWorld::Impl& impl) : impl(impl) {}

    std::vector<OverlapCallback::Entry> Overlaps(btConvexShape& shape, const btTransform& at, QueryFilter filter) {
        // The probe lives on the stack and is never added to the world; contactTest only compares
        // it with the bodies there.
        btCollisionObject probe;
        probe.setCollisionShape(&shape);
        probe.setWorldTransform(at);
        OverlapCallback callback(filter, &probe);
        impl.world->contactTest(&probe, callback);
        // The explicit move is needed because a member of a local is not moved from on return by
        // itself.
        return std::move(callback.entries);
    }

    // A body touched at the start always beats a swept one and is reported at distance 0, even if
    // the sweep would lead away from it.
    std::optional<Hit> Closest(btConvexShape& shape, const btTransform& from, Sweep sweep, QueryFilter filter) {
        std::vector<OverlapCallback::Entry> overlaps = Overlaps(shape, from, filter);
        if (!overlaps.empty()) {
            // Deepest first, then lowest body index, so the answer does not depend on pair order.
            auto deepest = std::min_element(overlaps.begin(), overlaps.end(), [](const auto& a, const auto& b) {
                // Distances are signed, so the smaller one is the deeper overlap.
                if (a.distance != b.distance) return a.distance < b.distance;
                return IdLess(BodyOf(a.object)->id, BodyOf(b.object)->id);
            });
            return MakeHit(deepest->object, deepest->point, deepest->normal, 0.0f);
        }
        // Checked only after the overlap test, so a cast with a zero direction or distance still
        // reports what the shape already touches.
        if (sweep.length == 0.0f) return std::nullopt;
        // Both ends share one rotation: the shape slides along the sweep without turning.
        btTransform to(from.getRotation(), from.getOrigin() + ToBt(sweep.direction * sweep.length));
        ClosestSweepCallback callback(from.getOrigin(), to.getOrigin(), filter);
        impl.world->convexSweepTest(&shape, from, to, callback);
        if (!callback.hasHit()) return std::nullopt;
        // Bullet gives the hit as a fraction of the sweep: 0.25 of a length of 8 is a distance of
        // 2.
        return MakeHit(callback.m_hitCollisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                       callback.m_closestHitFraction * sweep.length);
    }

    std::vector<Hit> All(btConvexShape& shape, const btTransform& from, Sweep sweep, QueryFilter filter) {
        std::vector<Hit> hits;
        std::vector<OverlapCallback::Entry> overlaps = Overlaps(shape, from, filter);
        for (const auto& entry : overlaps) hits.push_back(MakeHit(entry.object, entry.point, entry.normal, 0.0f));
        if (sweep.length > 0.0f) {
            btTransform to(from.getRotation(), from.getOrigin() + ToBt(sweep.direction * sweep.length));
            AllSweepCallback callback(filter);
            impl.world->convexSweepTest(&shape, from, to, callback);
            for (const auto& entry : callback.entries) {
                // The sweep can find a starting overlap again. Skipping it keeps each body in the
                // list once, at distance 0 and with its deepest contact.
                bool overlapped = std::any_of(overlaps.begin(), overlaps.end(),
                                              [&](const auto& o) { return o.object == entry.object; });
                if (!overlapped)
                    hits.push_back(MakeHit(entry.object, entry.point, entry.normal, entry.fraction * sweep.length));
            }
        }
        std::sort(hits.begin(), hits.end(), HitLess);
        return hits;
    }

    // The ids come out without repeats because OverlapCallback keeps one entry per object, and
    // sorted so that the order is stable between calls.
    std::vector<BodyId> OverlapIds(btConvexShape& shape, const btTransform& at, QueryFilter filter) {
        std::vector<BodyId> ids;
        for (const auto& entry : Overlaps(shape, at, filter)) ids.push_back(BodyOf(entry.object)->id);
        std::sort(ids.begin(), ids.end(), IdLess);
        return ids;
    }

private:
    PhysicsWorld::Impl& impl;
};

// Guards the points, directions and radii before a shape is built from them. maxDistance is left
// to MakeSweep, which handles NaN and infinity itself.
bool FiniteInputs(glm::vec3 a, glm::vec3 b, float radius) {
    return IsFinite(a) && IsFinite(b) && std::isfinite(radius);
}

}  // namespace

// Unlike the shape casts, this runs no overlap test at the start, so an unusable direction or
// distance means no hit at all.
std::optional<Hit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                         uint32_t layerMask, bool hitTriggers) const {
    Sweep sweep = MakeSweep(direction, maxDistance);
    if (sweep.length == 0.0f || !IsFinite(origin)) return std::nullopt;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + sweep.direction * sweep.length);
    RayCallback callback(from, to, QueryFilter{layerMask, hitTriggers});
    impl->world->rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    return MakeHit(callback.m_collisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                   callback.m_closestHitFraction * sweep.length);
}

std::optional<Hit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                            uint32_t layerMask, bool hitTriggers) const {
    // The second argument here is the direction: a non-finite one cancels the whole query, while a
    // zero one only cancels the sweep.
    if (!FiniteInputs(origin, direction, radius)) return std::nullopt;
    btSphereShape shape(std::max(radius, kMinQueryRadius));
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    return QueryRunner(*impl).Closest(shape, from, MakeSweep(direction, maxDistance), {layerMask, hitTriggers});
}

std::optional<Hit> PhysicsWorld::CapsuleCast(glm::vec3 point1, glm::vec3 point2, float radius, glm::vec3 direction,
                                             float maxDistance, uint32_t layerMask, bool hitTriggers) const {
    if (!FiniteInputs(point1, point2, radius) || !IsFinite(direction)) return std::nullopt;
    CapsuleProbe probe(point1, point2, radius);
    return QueryRunner(*impl).Closest(probe.shape, probe.transform, MakeSweep(direction, maxDistance),
                                      {layerMask, hitTriggers});
}

std::vector<Hit> PhysicsWorld::CapsuleCastAll(glm::vec3 point1, glm::vec3 point2, float radius, glm::vec3 direction,
                                              float maxDistance, uint32_t layerMask, bool hitTriggers) const {
    if (!FiniteInputs(point1, point2, radius) || !IsFinite(direction)) return {};
    CapsuleProbe probe(point1, point2, radius);
    return QueryRunner(*impl).All(probe.shape, probe.transform, MakeSweep(direction, maxDistance),
                                  {layerMask, hitTriggers});
}

std::vector<BodyId> PhysicsWorld::OverlapSphere(glm::vec3 centre, float radius, uint32_t layerMask,
                                                bool hitTriggers) const {
    // There is no second point to check, so the centre is passed twice.
    if (!FiniteInputs(centre, centre, radius)) return {};
    btSphereShape shape(std::max(radius, kMinQueryRadius));
    btTransform at(btQuaternion::getIdentity(), ToBt(centre));
    return QueryRunner(*impl).OverlapIds(shape, at, {layerMask, hitTriggers});
}

// Tells how far the body would have to travel along the direction to get out of its deepest
// overlap with the fixed bodies, or 0 if nothing blocks it that way. It only measures and leaves
// the body where it is.
float PhysicsWorld::PenetrationAlong(BodyId id, glm::vec3 direction) const {
    const PhysicsBody* body = impl->Find(id);
    const float length = glm::length(direction);
    if (!body || !body->InWorld() || body->IsTrigger() || !(length > kMinLength) || !std::isfinite(length))
        return 0.0f;
    // The direction must have unit length, or the dot product in the callback would not be a
    // cosine and the depth would be scaled wrongly.
    PenetrationCallback callback(*body, impl->layers, ToBt(direction / length));
    // Tests the body's own object with its current shape and transform, so no separate probe is
    // needed.
    impl->world->contactTest(body->object.get(), callback);
    return callback.depth;
}

std::vector<BodyId> PhysicsWorld::OverlapCapsule(glm::vec3 point1, glm::vec3 point2, float radius, uint32_t layerMask,
                                                 bool hitTriggers) const {
    if (!FiniteInputs(point1, point2, radius)) return {};
    CapsuleProbe probe(point1, point2, radius);
    return QueryRunner(*impl).OverlapIds(probe.shape, probe.transform, {layerMask, hitTriggers});
}

}  // namespace brv

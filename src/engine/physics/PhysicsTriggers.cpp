// Trigger events. A trigger is a ghost object; its pair cache only knows bounding-box
// overlaps, so each step we run the narrowphase on that cache and count a body as inside
// only when a contact point actually touches.
#include "engine/physics/internal/WorldImpl.h"
#include <algorithm>

namespace brv {
namespace {

bool Touches(btCollisionAlgorithm* algorithm, btManifoldArray& manifolds) {
    if (!algorithm) return false;
    manifolds.resize(0);
    algorithm->getAllContactManifolds(manifolds);
    for (int m = 0; m < manifolds.size(); ++m) {
        const btPersistentManifold* manifold = manifolds[m];
        for (int p = 0; p < manifold->getNumContacts(); ++p)
            if (manifold->getContactPoint(p).getDistance() <= kTouchSlop) return true;
    }
    return false;
}

void AppendEvent(std::vector<TriggerEvent>& events, const PhysicsBody& trigger, const TriggerTouch& other,
                 TriggerPhase phase) {
    events.push_back(TriggerEvent{trigger.id, other.id, trigger.collider.userData, other.userData, phase});
}

}  // namespace

void PhysicsWorld::Impl::UpdateTriggers() {
    events.clear();
    // The simulation's near callback skips ghost pairs; here we want them.
    dispatcher->setNearCallback(btCollisionDispatcher::defaultNearCallback);
    btManifoldArray manifolds;
    std::vector<TriggerTouch> now;
    for (uint32_t index : triggerSlots) {
        PhysicsBody* trigger = slots[index].body.get();
        if (!trigger->InWorld()) continue;
        btPairCachingGhostObject* ghost = trigger->Ghost();
        btHashedOverlappingPairCache* cache = ghost->getOverlappingPairCache();
        dispatcher->dispatchAllCollisionPairs(cache, world->getDispatchInfo(), dispatcher.get());

        now.clear();
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair& pair = pairs[i];
            btBroadphaseProxy* otherProxy =
                pair.m_pProxy0->m_clientObject == ghost ? pair.m_pProxy1 : pair.m_pProxy0;
            const PhysicsBody* other = BodyOf(otherProxy);
            if (!other || other->IsTrigger()) continue;
            if (Touches(pair.m_algorithm, manifolds)) now.push_back(TriggerTouch{other->id, other->collider.userData});
        }
        std::sort(now.begin(), now.end(), [](const TriggerTouch& a, const TriggerTouch& b) { return IdLess(a.id, b.id); });

        // Merge the sorted sets: only in the old one is an exit, only in the new one an entry.
        const std::vector<TriggerTouch>& before = trigger->touching;
        size_t a = 0, b = 0;
        while (a < before.size() || b < now.size()) {
            if (b == now.size() || (a < before.size() && IdLess(before[a].id, now[b].id))) {
                AppendEvent(events, *trigger, before[a++], TriggerPhase::Exit);
            } else if (a == before.size() || IdLess(now[b].id, before[a].id)) {
                AppendEvent(events, *trigger, now[b++], TriggerPhase::Enter);
            } else {
                AppendEvent(events, *trigger, now[b++], TriggerPhase::Stay);
                ++a;
            }
        }
        trigger->touching.swap(now);
    }
    dispatcher->setNearCallback(SimulationNearCallback);
}

}  // namespace brv

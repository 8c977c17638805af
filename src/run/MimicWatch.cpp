/*
 * Takes a view of each living mimic on the route's tiles, with its box put back to the closed
 * position and its bite timed from the attack clip. WatchMimics goes through the tiles in route
 * order and hands each mimic to Add, which skips any that is dead, inactive or without a collider.
 * The views are copies of this moment and do not follow the mimics afterwards.
 */
#include "run/MimicWatch.h"

#include "dungeon/PathTile.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "hazards/critters/Mimic.h"

namespace brv {
namespace {
constexpr const char* kBiteClip = "attack";
constexpr const char* kBiteEvent = "ChompCharacter";

void Add(const Mimic& mimic, std::vector<MimicView>& out) {
    if (mimic.isDead || !mimic.Object().ActiveInHierarchy()) return;
    const Collider* box = mimic.bcollider.Get();
    if (!box) return;
    MimicView v;
    v.object = &mimic.Object();
    const Transform& t = mimic.GetTransform();
    v.position = t.Position();
    v.rotation = t.Rotation();
    glm::vec3 f = t.Forward();
    f.y = 0.0f;
    // A mimic looking straight up or down keeps the default forward, +Z.
    if (glm::length(f) > 1e-4f) v.forward = glm::normalize(f);
    v.open = mimic.hasChomped;
    // An open box has been raised by one unit; kept closed here, the forecast raises it.
    v.boxCentre = box->center - glm::vec3(0.0f, v.open ? 1.0f : 0.0f, 0.0f);
    v.boxHalf = box->size / 2.0f;
    if (const AnimationComponent* a = mimic.Animation()) {
        if (const Animator* animator = a->GetAnimator()) {
            if (const AnimationClip* clip = animator->GetClip(kBiteClip)) {
                // The lower limit keeps a stopped clip from dividing by zero. An event at 0.6 s
                // played at speed 1.5 gives a delay of 0.4 s.
                const float speed = std::max(0.01f, animator->GetSpeed(kBiteClip));
                for (const ClipEvent& e : clip->events)
                    if (e.function == kBiteEvent) {
                        v.biteDelay = e.time / speed;
                        // The jaws on their way: the bite is still to come.
                        if (v.open && animator->IsPlaying(kBiteClip)) {
                            const float at = animator->GetTime(kBiteClip);
                            // At 0.3 s into that clip the bite is 0.2 s away; once past the event,
                            // biteIn stays negative.
                            if (at <= e.time) v.biteIn = (e.time - at) / speed;
                        }
                        break;
                    }
            }
        }
    }
    out.push_back(v);
}
}  // namespace

std::vector<MimicView> WatchMimics(const std::vector<RouteStep>& route) {
    std::vector<MimicView> out;
    std::vector<Mimic*> found;
    for (const RouteStep& step : route) {
        if (!step.tile) continue;
        found.clear();
        step.tile->Object().GetComponentsInChildren(found);
        for (const Mimic* m : found) Add(*m, out);
    }
    return out;
}

}  // namespace brv

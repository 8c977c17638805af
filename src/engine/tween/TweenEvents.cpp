/*
 * Looks up the tweens under an object by name and makes one playback call on each match, so a
 * single event name can drive several parts at once; the five public calls share one helper and
 * differ only in the lambda they pass.
 */
#include "engine/tween/TweenEvents.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace brv::TweenEvents {
namespace {
template <class Fn>
int ForEach(GameObject& root, std::string_view eventName, Fn fn) {
    // The pointers are collected before the first call, so fn must not destroy a tween that is
    // still waiting in the list.
    const std::vector<Tween*> found = Find(root, eventName);
    for (Tween* t : found) fn(*t);
    return int(found.size());
}
}  // namespace

std::vector<Tween*> Find(GameObject& root, std::string_view eventName) {
    std::vector<Tween*> all = root.GetComponentsInChildren<Tween>(true);
    std::erase_if(all, [&](const Tween* t) { return t->name != eventName; });
    return all;
}

int Start(GameObject& root, std::string_view eventName) {
    return ForEach(root, eventName, [](Tween& t) { t.Play(); });
}
int Pause(GameObject& root, std::string_view eventName) {
    return ForEach(root, eventName, [](Tween& t) { t.Pause(); });
}
int Resume(GameObject& root, std::string_view eventName) {
    return ForEach(root, eventName, [](Tween& t) { t.Resume(); });
}
int Stop(GameObject& root, std::string_view eventName) {
    return ForEach(root, eventName, [](Tween& t) { t.Stop(); });
}
int Reset(GameObject& root, std::string_view eventName) {
    return ForEach(root, eventName, [](Tween& t) { t.Reset(); });
}

}  // namespace brv::TweenEvents

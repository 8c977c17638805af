#pragma once
// The game's few broadcast events: a slide begins or ends, and the knight's forward cast hit
// an object. Listeners register while their object is switched on.
#include "engine/scene/GameEvent.h"

namespace brv {

class GameObject;

class EventDispatcher {
public:
    static GameEvent<>& SlideBegin();
    static GameEvent<>& SlideEnd();
    static GameEvent<GameObject*>& Collided();

    static void OnSlideStart() { SlideBegin().Dispatch(); }
    static void OnSlideFinished() { SlideEnd().Dispatch(); }
    static void OnCollided(GameObject* hit) { Collided().Dispatch(hit); }
};

}  // namespace brv

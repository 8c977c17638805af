/*
 * Each event lives in a function-local static, built on first use, so listeners can register
 * before anything is dispatched.
 */
#include "services/EventDispatcher.h"

namespace brv {

GameEvent<>& EventDispatcher::SlideBegin() {
    static GameEvent<> event;
    return event;
}

GameEvent<>& EventDispatcher::SlideEnd() {
    static GameEvent<> event;
    return event;
}

GameEvent<GameObject*>& EventDispatcher::Collided() {
    static GameEvent<GameObject*> event;
    return event;
}

}  // namespace brv

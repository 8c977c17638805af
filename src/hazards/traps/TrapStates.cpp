/*
 * Converts between a live tween's state and the plain values a snapshot keeps, storing the delay
 * as time already waited where the tween counts time left.
 */
#include "hazards/traps/TrapStates.h"

#include "engine/tween/Tween.h"

#include <algorithm>

namespace brv {

void TweenData::LoadTweenData(const Tween& tween) {
    const TweenState s = tween.CaptureState();
    percentage = tween.Progress();
    runTime = s.elapsed;
    reverse = !s.forward;
    isRunning = s.playing;
    isPaused = s.paused;
    const bool waiting = s.playing && s.delayLeft > 0.0f && tween.delay > 0.0f;
    delay = waiting ? tween.delay - s.delayLeft : 0.0f;
}

void TweenData::ApplyTo(Tween& tween) const {
    TweenState s;
    // Without a run time the percentage serves: 0.25 of a 2 second tween gives 0.5.
    s.elapsed = runTime > 0.0f ? runTime : percentage * tween.duration;
    // Still waiting its delay: nothing of the cycle has run yet.
    const bool waiting = isRunning && s.elapsed <= 0.0f && tween.delay > 0.0f;
    // A 3 second delay with 1 waited leaves 2; the clamp covers a delay now shorter than the wait.
    s.delayLeft = waiting ? std::max(0.0f, tween.delay - delay) : 0.0f;
    s.loopsDone = 0;
    s.forward = !reverse;
    s.playing = isRunning;
    s.paused = isPaused;
    tween.RestoreState(s);
}

void TrapState::LoadTweenData(const Tween* tween) {
    if (!tween) return;
    tweening = true;
    tweenData.LoadTweenData(*tween);
}

}  // namespace brv

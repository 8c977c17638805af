/*
 * Turns the measured length of a frame into real, capped and scaled game time, and banks the
 * scaled part to tell the caller how many fixed steps are due.
 */
#include "engine/time/GameTime.h"

#include <algorithm>

namespace brv {

int GameTime::BeginFrame(double realSeconds) {
    ++frameCount;
    realTime += realSeconds;
    unscaledDeltaTime = float(std::min<double>(realSeconds, maximumDeltaTime));
    deltaTime = unscaledDeltaTime * timeScale;
    gameTime += deltaTime;
    if (timeScale <= 0.0f) return 0;
    accumulator += deltaTime;
    // A tiny tolerance keeps 0.02 + 0.02 + ... from losing a step to rounding.
    const float epsilon = fixedDeltaTime * 1e-4f;
    int steps = 0;
    while (accumulator + epsilon >= fixedDeltaTime) {
        accumulator -= fixedDeltaTime;
        ++steps;
    }
    // The tolerance can let a step through slightly early, leaving a tiny negative remainder.
    if (accumulator < 0) accumulator = 0;
    return steps;
}

void GameTime::BeginFixedStep() {
    inFixedStep = true;
}

void GameTime::EndFixedStep() { inFixedStep = false; }

}  // namespace brv

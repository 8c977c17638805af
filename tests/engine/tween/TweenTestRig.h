#pragma once
// A bare scene driven frame by frame, as the frame loop would, for the tween tests.
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

namespace brv::tweentest {

inline void RunFrame(Scene& scene, double seconds) {
    scene.Time().BeginFrame(seconds);
    scene.UpdateStep();
    scene.Tasks().RunFrame();
    scene.Tasks().RunEndOfFrame();
    scene.ReleaseDestroyed();
}

inline void RunFrames(Scene& scene, int frames, double seconds) {
    for (int i = 0; i < frames; ++i) RunFrame(scene, seconds);
}

inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A linear position tween along x from 0 to 8 over `duration` seconds.
inline Tween* AddSlide(GameObject& object, float duration = 1.0f) {
    Tween* t = object.AddComponent<Tween>();
    t->name = "slide";
    t->from = glm::vec4(0.0f);
    t->path = {glm::vec4(8.0f, 0.0f, 0.0f, 0.0f)};
    t->duration = duration;
    return t;
}

}  // namespace brv::tweentest

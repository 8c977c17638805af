// Frame cost of many running tweens: a dungeon stretch full of swinging blades and glowing lamps.
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

namespace brv {
namespace {

// The scene is built once, outside the timed loop, so that only the frames themselves are
// measured. Each blade carries two tweens, one on its rotation and one on its colour.
void BM_Tweens2000(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 1000; ++i) {
        GameObject* blade = scene.CreateObject("blade");
        Tween* swing = blade->AddComponent<Tween>();
        swing->property = TweenProperty::Rotation;
        swing->from = glm::vec4(0, 0, -60, 0);
        swing->path = {{0, 0, 60, 0}};
        swing->ease = Ease::InOutSine;
        swing->loops = -1;
        swing->loopType = TweenLoop::PingPong;
        swing->Play();
        blade->AddComponent<MeshRenderer>();
        Tween* glow = blade->AddComponent<Tween>();
        glow->property = TweenProperty::Color;
        glow->path = {{1, 0.5f, 0.2f, 1}, {0.2f, 0.2f, 1, 1}};
        glow->loops = -1;
        glow->Play();
    }
    for (auto _ : state) {
        // A fixed step of 1/60 s per iteration keeps the work independent of how fast the machine
        // runs the loop.
        scene.Time().BeginFrame(1.0 / 60.0);
        scene.UpdateStep();
        scene.ReleaseDestroyed();
    }
    // 1,000 objects with two tweens each: 2,000 items per iteration.
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Tweens2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brv

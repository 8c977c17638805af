// Frame costs of the interface: laying out and batching a busy screen, and routing input
// through it.
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTable.h"

#include <benchmark/benchmark.h>

namespace brv {
namespace {

// 200 widgets: 10 panels of 20 (a button with its caption, labels, icons) in a table, with
// 2,000 glyphs of text in all.
void BuildScreen(Scene& scene) {
    GameObject* root = scene.CreateObject("Screen");
    root->AddComponent<UiCanvas>();
    GameObject* grid = scene.CreateObject("Grid", root);
    auto* table = grid->AddComponent<UiTable>();
    table->SetAnchor("topLeft");
    table->columns = 5;
    // Each panel adds 20 widgets: itself, 6 labels, 11 icons, the button and its caption. Changing
    // a loop below changes the 200 that the benchmarks carry in their names.
    for (int p = 0; p < 10; ++p) {
        GameObject* panelObject = scene.CreateObject("Panel " + std::to_string(p), grid);
        auto* panel = panelObject->AddComponent<UiPanel>();
        panel->sprite = "frame";
        panel->size = {250, 340};
        for (int i = 0; i < 6; ++i) {
            auto* label = scene.CreateObject("Line " + std::to_string(i), panelObject)->AddComponent<UiLabel>();
            label->SetAnchor("topLeft");
            // The lines stand 36 units apart, from y = -10 for the first to -190 for the sixth.
            label->position = {10, -10.0f - 36.0f * float(i)};
            label->lineWidth = 230;
            label->fontSize = 18;
            label->text = "Épée n°" + std::to_string(i) + " : 19,99 € — lame ébréchée !";  // 28 glyphs and 6 spaces
        }
        for (int i = 0; i < 11; ++i) {
            auto* icon = scene.CreateObject("Icon " + std::to_string(i), panelObject)->AddComponent<UiSprite>();
            // Neighbours use different sprites, so a panel holds 6 gems (even i) and 5 stars (odd
            // i) in turn.
            icon->sprite = i % 2 ? "star" : "gem";
            icon->SetAnchor("bottomLeft");
            // x runs from 10 to 230 in steps of 22, which leaves 2 units between icons 20 wide.
            icon->position = {10.0f + 22.0f * float(i), 80};
            icon->size = {20, 20};
        }
        GameObject* buttonObject = scene.CreateObject("Button", panelObject);
        auto* button = buttonObject->AddComponent<UiButton>();
        button->SetAnchor("bottom");
        button->size = {200, 50};
        auto* caption = scene.CreateObject("Caption", buttonObject)->AddComponent<UiLabel>();
        caption->SetAnchor("stretch");
        // With the six lines above that makes 6 * 28 + 32 = 200 glyphs a panel, 2,000 for the
        // screen.
        caption->text = "Acheter à 12 345 pièces — tout de suite !";  // 32 glyphs
        caption->fontSize = 16;
    }
}

// The scene, the UiSystem and the draw list outlive the iterations, so what is timed is drawing an
// unchanged screen again, not building it.
void BM_UiLayoutAndBatch200Widgets(benchmark::State& state) {
    Scene scene;
    BuildScreen(scene);
    UiSystem ui;
    UiDrawList list;
    size_t glyphs = 0;
    for (auto _ : state) {
        glyphs = ui.Draw(scene, {1920, 1080}, list);
        // Keeps the compiler from dropping work whose result nobody reads.
        benchmark::DoNotOptimize(list.layers.data());
    }
    // The counters are read after the loop and describe the last draw; they show whether the
    // screen still has the size the name promises.
    state.counters["widgets"] = double(ui.Shown().size());
    state.counters["glyphs"] = double(glyphs);
    state.counters["layers"] = double(list.layers.size());
    state.counters["triangles"] = double(list.TriangleCount());
}
BENCHMARK(BM_UiLayoutAndBatch200Widgets)->Unit(benchmark::kMicrosecond);

void BM_UiRouteInput200Widgets(benchmark::State& state) {
    Scene scene;
    BuildScreen(scene);
    UiSystem ui;
    InputEvent move;
    move.kind = InputEvent::Kind::MouseMove;
    int frame = 0;
    for (auto _ : state) {
        // The pointer moves one pixel to the right per iteration at y = 500 and returns to x = 0
        // after 1919, so it crosses different widgets instead of resting on one.
        move.position = {float(frame++ % 1920), 500.0f};
        scene.GetInput().BeginFrame({move});
        ui.RouteInput(scene, {1920, 1080});
    }
}
BENCHMARK(BM_UiRouteInput200Widgets)->Unit(benchmark::kMicrosecond);

// What the interface costs a frame of a scene with no canvas at all (the run, mostly).
void BM_UiWithoutCanvasIn5000Components(benchmark::State& state) {
    Scene scene;
    for (int r = 0; r < 500; ++r) {
        GameObject* tile = scene.CreateObject("tile");
        // 500 tiles with 10 parts each give the 5,000 components. They are interface components
        // but disabled, and no UiCanvas exists.
        for (int c = 0; c < 10; ++c) scene.CreateObject("part", tile)->AddComponent<UiTable>()->SetEnabled(false);
    }
    UiSystem ui;
    UiDrawList list;
    for (auto _ : state) {
        ui.RouteInput(scene, {1280, 720});
        ui.Draw(scene, {1280, 720}, list);
    }
}
BENCHMARK(BM_UiWithoutCanvasIn5000Components)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brv

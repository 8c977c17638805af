// Interface tweens move a widget's colour, scale or position and say when they are done.
#include "UiTestScene.h"

#include "engine/time/GameTime.h"
#include "engine/ui/UiTween.h"

namespace brv::test {
namespace {

TEST(UiTween, ReachesItsTargetThenCallsBackOnce) {
    UiTestScene t;
    t.Canvas({Node("Box", {{"type", "UiPanel"}, {"size", {100, 100}}})});
    Widget& box = *t.Get("Canvas/Box");
    auto* log = box.Object().AddComponent<MessageLog>();
    int done = 0;
    UiTween& fade = UiTween::Color(box, {1, 0, 0, 0.5f}, 1.0f, [&] { ++done; });
    // Linear easing makes the value at half the time exactly half the change, which the numbers
    // below depend on.
    fade.ease = Ease::Linear;
    fade.Advance(0.5f);
    // Half way from white to the target: green goes 1 to 0 and stands at 0.5, alpha goes 1 to 0.5
    // and stands at 0.75.
    EXPECT_NEAR(box.color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(box.color.a, 0.75f, 1e-5f);
    EXPECT_EQ(done, 0);
    // 0.5 + 0.6 runs past the one second duration; the colour must stop exactly on the target, not
    // overshoot it.
    fade.Advance(0.6f);
    EXPECT_EQ(box.color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(log->Count("OnTweenFinished"), 1);
    EXPECT_FALSE(fade.IsPlaying());
    // Advancing a finished tween must neither call back nor move anything again.
    fade.Advance(1.0f);
    EXPECT_EQ(done, 1);
}

TEST(UiTween, ACallbackMayStartTheNextTweenAndANewTweenTakesOver) {
    UiTestScene t;
    t.Canvas({Node("Box", {{"type", "UiPanel"}, {"size", {100, 100}}})});
    Widget& box = *t.Get("Canvas/Box");
    bool grown = false;
    UiTween& move = UiTween::Position(box, {100, 0}, 1.0f, [&] { ADD_FAILURE() << "the first tween was replaced"; });
    move.Advance(0.5f);
    // A second tween of the position starts from where the first one stood.
    const glm::vec2 halfway = box.position;
    // The new tween reuses the component of the old one, so both references name the same object
    // and the old callback is dropped unheard. The nested scale tween has zero duration, so it
    // must finish inside the call that starts it: nothing advances it afterwards.
    UiTween& back = UiTween::Position(box, {0, 0}, 1.0f, [&] { UiTween::Scale(box, {2, 2}, 0.0f, [&] { grown = true; }); });
    EXPECT_EQ(&back, &move);
    back.ease = Ease::Linear;
    back.Advance(0.5f);
    // The new tween runs from the halfway point to 0, so half its time leaves half of that
    // distance.
    EXPECT_NEAR(box.position.x, halfway.x * 0.5f, 1e-4f);
    back.Advance(0.5f);
    EXPECT_TRUE(grown);
    EXPECT_EQ(box.scale, glm::vec2(2, 2));
}

TEST(UiTween, AuthoredTweensPlayOnStartInRealTime) {
    UiTestScene t;
    t.Canvas({{{"name", "Box"},
               {"components",
                {{{"type", "UiPanel"}, {"size", {100, 100}}},
                 {{"type", "UiTween"}, {"property", "scale"}, {"from", {0, 0}}, {"to", {1, 1}}, {"duration", 0.5},
                  {"ease", "linear"}, {"playOnStart", true}}}}}});
    // With the scale at zero, scaled time stands still, so only a tween on real time can move:
    // 0.25 s of 0.5 s gives scale 0.5, and the second frame completes it.
    t.scene.Time().SetTimeScale(0.0f);  // a paused game
    t.scene.Time().BeginFrame(0.25);
    t.scene.UpdateStep();
    EXPECT_NEAR(t.Get("Canvas/Box")->scale.x, 0.5f, 1e-4f);
    t.scene.Time().BeginFrame(0.25);
    t.scene.UpdateStep();
    EXPECT_EQ(t.Get("Canvas/Box")->scale, glm::vec2(1, 1));
}

}  // namespace
}  // namespace brv::test

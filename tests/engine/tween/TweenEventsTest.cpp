/*
 * Starts, pauses, resumes, resets and stops tweens by name through an object and its descendants,
 * and checks the returned match count as well as the movement. The fixture builds a chain of trap,
 * blade and spark, whose slides move local x by 1 per 0.125 s frame. Positions are compared
 * locally, so a parent's slide does not show in its children.
 */
#include "TweenTestRig.h"

#include "engine/tween/TweenEvents.h"

namespace brv {
namespace {
using namespace tweentest;

// A trap: its root glows, its blade and the blade's hidden spark both answer "swing".
class TweenEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (GameObject* o : {trap, blade, spark}) {
            Tween* t = AddSlide(*o);
            t->name = o == trap ? "glow" : "swing";
        }
        // A second tween on the blade whose name begins with "swing" shows that names must match
        // in full.
        Tween* back = AddSlide(*blade);
        back->name = "swingBack";
        spark->SetActive(false);
    }
    static Tween* Named(GameObject* o, std::string_view name) {
        // The search also returns tweens of descendants, and the spark has a "swing" like the
        // blade's, so the owner is compared too. Passing true lets the hidden spark be found.
        for (Tween* t : o->GetComponentsInChildren<Tween>(true))
            if (t->name == name && &t->Object() == o) return t;
        return nullptr;
    }
    // Must stay ahead of the object pointers: members are initialised in declaration order, and
    // those initialisers call into the scene and use each other as parents.
    Scene scene;
    GameObject* trap = scene.CreateObject("Trap");
    GameObject* blade = scene.CreateObject("Blade", trap);
    GameObject* spark = scene.CreateObject("Spark", blade);
};

TEST_F(TweenEventsTest, StartReachesEveryTweenOfThatNameBelowTheObject) {
    EXPECT_EQ(TweenEvents::Start(*trap, "swing"), 2);
    EXPECT_TRUE(Named(blade, "swing")->IsPlaying());
    EXPECT_TRUE(Named(spark, "swing")->IsPlaying());  // hidden, it joins in when shown
    EXPECT_FALSE(Named(blade, "swingBack")->IsPlaying());
    EXPECT_FALSE(Named(trap, "glow")->IsPlaying());
    RunFrames(scene, 4, 0.125);
    EXPECT_FLOAT_EQ(blade->transform.LocalPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(spark->transform.LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(trap->transform.LocalPosition().x, 0.0f);

    EXPECT_EQ(TweenEvents::Start(*trap, "nothing"), 0);
    // "glow" exists on the trap, an ancestor of the spark, so a search that went upwards would
    // find it.
    EXPECT_EQ(TweenEvents::Start(*spark, "glow"), 0);  // only the object and what lies below it
}

TEST_F(TweenEventsTest, PauseResumeAndResetByName) {
    spark->SetActive(true);
    TweenEvents::Start(*trap, "swing");
    TweenEvents::Start(*trap, "glow");
    RunFrames(scene, 2, 0.125);
    EXPECT_EQ(TweenEvents::Pause(*trap, "swing"), 2);
    RunFrames(scene, 2, 0.125);
    EXPECT_FLOAT_EQ(blade->transform.LocalPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(trap->transform.LocalPosition().x, 4.0f);  // other events run on
    EXPECT_EQ(TweenEvents::Resume(*trap, "swing"), 2);
    RunFrame(scene, 0.125);
    EXPECT_FLOAT_EQ(spark->transform.LocalPosition().x, 3.0f);
    EXPECT_EQ(TweenEvents::Reset(*blade, "swing"), 2);
    EXPECT_FLOAT_EQ(blade->transform.LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(spark->transform.LocalPosition().x, 0.0f);
    // The reset tweens would otherwise play on and reach x = 2 in the next two frames.
    EXPECT_EQ(TweenEvents::Stop(*trap, "swing"), 2);
    RunFrames(scene, 2, 0.125);
    EXPECT_FLOAT_EQ(blade->transform.LocalPosition().x, 0.0f);
}

}  // namespace
}  // namespace brv

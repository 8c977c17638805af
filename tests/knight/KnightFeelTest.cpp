/*
 * Plays short runs of the real game on a hand-laid path and measures how the knight's body, the
 * camera and the loot text react. The fixture lays the path before the scene is built. The tests
 * then start a run, trigger one event and step frames, comparing values read before, during and
 * after it. Some of what they touch is static, such as the path layout and the motion scale, so it
 * outlives a single test. The last test needs no scene and checks the timing curves by number.
 */
#include "core/Layers.h"
#include "dungeon/TileVisualization.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderComponents.h"
#include "knight/CharacterCollision.h"
#include "knight/GameCamera.h"
#include "knight/KnightWeight.h"
#include "knight/RunJuice.h"
#include "support/GameFixture.h"
#include "support/TestPath.h"
#include "tutorial/TutorialManager.h"

namespace brv::testing {
namespace {

using TC = TileClassification;

class KnightFeelTest : public GameFixture {
protected:
    // The layout is static and the factory is looked up by name, so both must be in place before
    // the scene is built.
    void BeforeBuild() override {
        TestPath::Layout = {{TC::Straight, {0, 0}}, {TC::Straight, {0, 1}}, {TC::Straight, {0, 2}},
                            {TC::Straight, {0, 3}}};
        TestPath::AddFloorTemplate(engine->Templates());
        engine->Templates().Registry().Register("PathMaster",
                                                [](GameObject& o) -> Component* { return o.AddComponent<TestPath>(); });
    }
    void TearDown() override {
        // The scale is static: a test that leaves it at 0, or stops early on a failed assert,
        // would otherwise mute the kicks of later tests.
        RunJuice::MotionScale = 1.0f;
        GameFixture::TearDown();
    }
    void FeelWallAcross(float z) {
        GameObject* tile = GetScene().CreateObject("WallTile");
        tile->AddComponent<TileVisualization>()->VizClass = TC::Straight;
        GameObject* wall = GetScene().CreateObject("Wall", tile);
        wall->SetLayer(Layers::Wall);
        wall->transform.SetLocalPosition({0, 1.5f, z});
        Collider* c = wall->AddComponent<Collider>();
        // The box is 3 high and centred at 1.5, so it stands on the floor. At z = 30 its near face
        // is at 29.5.
        c->size = {12, 3, 1};
        c->Refresh();
    }
    void FeelRun() {
        // Must be set before the start click, which reads it to begin at full speed.
        TutorialManager::SharedInstance->TutorialJumpAhead = true;
        Knight().StartClicked();
    }
    GameObject* FeelHips() { return Knight().Animation()->Bone("Hips"); }
    GameObject* FeelCamera() { return Knight().MyCollision->GameCamera.Get(); }
};

// Standing still at the death left a thrown body small in the distance: the camera closes in
// on what it watches, and the body goes limp straight, not squashed or leaning.
TEST_F(KnightFeelTest, AnImpactDeathBringsTheCameraInToTheBody) {
    FeelWallAcross(30.0f);
    FeelRun();
    ASSERT_TRUE(RunUntil([&] { return Knight().IsDead(); }, 3.0));
    ASSERT_NE(FeelCamera(), nullptr);
    auto* camera = FeelCamera()->GetComponent<GameCamera>();
    ASSERT_FALSE(camera->SeekFollowObject);
    EXPECT_EQ(FeelHips()->transform.LocalScale(), glm::vec3(1.0f));
    Frames(2);
    GameObject* focus = camera->PointToFocus.Get();
    ASSERT_NE(focus, nullptr);
    const float atDeath = glm::distance(FeelCamera()->transform.Position(), focus->transform.Position());
    Seconds(2.0);
    const float later = glm::distance(FeelCamera()->transform.Position(), focus->transform.Position());
    EXPECT_LT(later, atDeath);
    EXPECT_LT(later, 5.0f);
    EXPECT_GT(FeelCamera()->transform.Position().y, focus->transform.Position().y + 1.0f);  // looking down on it
}

// A landing squashes the body for a moment; then it stands at its full height again.
TEST_F(KnightFeelTest, ALandingSquashesTheBodyAndItSpringsBack) {
    FeelRun();
    Seconds(1.0);
    ASSERT_TRUE(Knight().Jump());
    ASSERT_TRUE(RunUntil([&] { return !Knight().Jumping && !Knight().Falling; }, 3.0));
    float lowest = 1.0f;
    // The squash is brief, so the height is sampled on each of ten frames and the lowest kept.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        lowest = std::min(lowest, FeelHips()->transform.LocalScale().y);
    }
    EXPECT_LT(lowest, 0.9f);
    Seconds(0.6);
    EXPECT_NEAR(FeelHips()->transform.LocalScale().y, 1.0f, 0.01f);
}

// A lane shift tips the body over towards the new lane, the way a runner leans into a push, and
// it stands up again once the shift is done.
TEST_F(KnightFeelTest, ALaneShiftLeansTheBodyIntoItsPush) {
    FeelRun();
    Seconds(1.0);
    auto* weight = Knight().CharacterVisualization->GetComponent<KnightWeight>();
    ASSERT_NE(weight, nullptr);
    const Lane from = Knight().CurrentLane;
    // From the right lane there is nothing further right, so the shift goes left; from the other
    // lanes it goes right.
    ASSERT_TRUE(from == Lane::Right ? Knight().MoveLeft() : Knight().MoveRight());
    // Taken relative to the stage, which itself slides sideways in a shift, so only the tipping of
    // the body counts.
    const glm::vec3 headBefore = Knight().HeadTransform->transform.Position() - Knight().CharacterStage->transform.Position();
    float most = 0.0f;
    glm::vec3 headTipped{0.0f};
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        if (weight->Lean() > most) {
            most = weight->Lean();
            // Keeps the head's offset from the frame of the greatest lean so far.
            headTipped = Knight().HeadTransform->transform.Position() - Knight().CharacterStage->transform.Position();
        }
    }
    EXPECT_NE(Knight().CurrentLane, from);
    EXPECT_GT(most, 3.0f);
    // Flipped for a left shift, so a head that moves 0.05 the right way gives +0.05 in either
    // direction.
    const glm::vec3 towards = Knight().GetTransform().Right() * (from == Lane::Right ? -1.0f : 1.0f);
    EXPECT_GT(glm::dot(headTipped - headBefore, towards), 0.02f) << "the head goes the way of the shift";
    Seconds(1.0);
    EXPECT_LT(weight->Lean(), 1.0f);
}

// Reduced motion sets one knob to 0, and then no kick moves the view.
TEST_F(KnightFeelTest, TheMotionKnobScalesEveryCameraKick) {
    FeelRun();
    Seconds(0.5);
    auto* view = FeelCamera()->GetComponent<CameraComponent>();
    ASSERT_NE(view, nullptr);
    RunJuice::MotionScale = 0.0f;
    RunJuice::Kick(0.5f);
    Frames(1);
    EXPECT_EQ(view->ShakeOffset(), glm::vec3(0.0f));
    RunJuice::MotionScale = 1.0f;
    // The same kick at full scale must show, which proves the zero above came from the knob.
    RunJuice::Kick(0.5f);
    Frames(1);
    EXPECT_GT(glm::length(view->ShakeOffset()), 0.0f);
}

// Loot taken in quick succession shows one rising sum, which then goes away.
TEST_F(KnightFeelTest, TakenLootFlashesItsSumAndFades) {
    // The second value arrives three frames later, while the first still shows, so 5 and 2 must
    // merge into one "+7".
    RunJuice::FlashValue(GetScene(), {0, 1, 5}, 5);
    Frames(3);
    RunJuice::FlashValue(GetScene(), {0, 1, 6}, 2);
    std::vector<WorldText*> shown;
    for (WorldText* t : GetScene().FindComponents<WorldText>())
        if (t->text.rfind("+", 0) == 0) shown.push_back(t);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->text, "+7");
    Seconds(1.5);
    int left = 0;
    for (WorldText* t : GetScene().FindComponents<WorldText>()) left += t->text.rfind("+", 0) == 0 ? 1 : 0;
    EXPECT_EQ(left, 0);
}

TEST(KnightFeelCurves, SlowMotionHoldsThenEasesBackAndTheLandingSettles) {
    struct Case {
        // With a hold of 0.8 and an ease of 0.35, t = 0.975 is halfway back: 0.3 + 0.5 * 0.7 =
        // 0.65. Negative times and those past 1.15 give normal speed.
        float t, scale;
    } cases[] = {{-1.0f, 1.0f}, {0.0f, 0.3f}, {0.79f, 0.3f}, {0.975f, 0.65f}, {1.2f, 1.0f}};
    for (const Case& c : cases) EXPECT_NEAR(RunJuice::SlowMotionScale(c.t, 0.3f, 0.8f, 0.35f), c.scale, 1e-3f) << c.t;
    EXPECT_NEAR(KnightWeight::LandingCurve(0.0f, 0.26f, 0.2f), 0.2f, 1e-5f);
    // Compared exactly: the curve must end at zero, or the body would keep a trace of the squash.
    EXPECT_EQ(KnightWeight::LandingCurve(0.26f, 0.26f, 0.2f), 0.0f);
    EXPECT_LT(KnightWeight::LandingCurve(0.2f, 0.26f, 0.2f), 0.0f);  // the small rebound
}

}  // namespace
}  // namespace brv::testing

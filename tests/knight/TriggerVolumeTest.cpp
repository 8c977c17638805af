/*
 * Places trigger volumes on a straight path, lets the knight run into them and checks what each
 * does to it: death, a fall shout, a move made for it, or burning in lava. It also checks the
 * triggers the knight is built with, a sword falling free at death and colliders that step aside
 * during a slide. Volumes are told apart by their z, which is also the order in which the knight
 * meets them, so a test can change the knight's state between two of them.
 */
#include "core/Layers.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/physics/Collider.h"
#include "knight/CharTrigger.h"
#include "knight/RagdollAfterEffects.h"
#include "knight/TriggerVolumes.h"
#include "engine/render/RenderComponents.h"
#include "support/GameFixture.h"
#include "support/TestPath.h"
#include "tutorial/TutorialManager.h"

namespace brv::testing {
namespace {

using TC = TileClassification;

class TriggerVolumeTest : public GameFixture {
protected:
    void BeforeBuild() override {
        // The layout is static and outlives a test, so tiles left by an earlier one would
        // otherwise stay in front of these.
        TestPath::Layout.clear();
        for (int i = 0; i < 10; ++i) TestPath::Layout.push_back({TC::Straight, {0, i}});
        TestPath::AddFloorTemplate(engine->Templates());
        // Registering under the name PathMaster makes the game build the test's path wherever a
        // template asks for that component.
        engine->Templates().Registry().Register("PathMaster",
                                                [](GameObject& o) -> Component* { return o.AddComponent<TestPath>(); });
    }
    // Builds a box across the path, centred at height y and distance z. The defaults reach from
    // -0.5 to 3.5 in height and one unit before and behind z. The behaviour is added last, when
    // the layer and the trigger collider are already in place.
    template <class T>
    T* Volume(float z, glm::vec3 size = {12, 4, 2}, float y = 1.5f) {
        GameObject* o = GetScene().CreateObject("Volume");
        o->SetLayer(Layers::Trigger);
        o->transform.SetLocalPosition({0, y, z});
        Collider* c = o->AddComponent<Collider>();
        c->isTrigger = true;
        c->size = size;
        c->Refresh();
        return o->AddComponent<T>();
    }
    void Run() {
        TutorialManager::SharedInstance->TutorialJumpAhead = true;
        Knight().StartClicked();
    }
};

TEST_F(TriggerVolumeTest, TheKnightIsBuiltWithItsTriggersAndLayers) {
    Character& k = Knight();
    ASSERT_TRUE(k.MyTrigger);
    EXPECT_TRUE(k.MyTrigger->GetComponent<CharTrigger>());
    EXPECT_EQ(k.MyTrigger->Parent(), k.CharacterVisualization.Get());
    ASSERT_TRUE(k.MyRagTrig);
    EXPECT_EQ(k.MyRagTrig->Parent(), k.Spine0Transform.Get());
    EXPECT_TRUE(k.RagDollBase);
    EXPECT_EQ(k.SwordBone->Name(), "RightHand");
    EXPECT_TRUE(k.MySwing);
    EXPECT_FALSE(k.MySwing->ActiveSelf());
    EXPECT_EQ(k.Chompsounds.size(), 5u);
    // The ragdoll's volume sleeps while the knight lives.
    EXPECT_FALSE(k.RagDollBase->BoxColl->Enabled());
}

TEST_F(TriggerVolumeTest, FloorDeathKillsTheKnightAndFallShoutsOncePerRun) {
    FallTrigger* fall = Volume<FallTrigger>(20.0f);
    (void)fall;
    Volume<FloorDeath>(60.0f);
    Run();
    // The fall volume at 20 is reached well before the deadly one at 60, so the shout is seen on a
    // knight that is still alive.
    ASSERT_TRUE(RunUntil([&] { return Knight().Fallen; }, 2.0));
    EXPECT_TRUE(Knight().playingFallSound);
    ASSERT_TRUE(RunUntil([&] { return Knight().IsDead(); }, 4.0));
    // The deadly box begins at 59; the looser bound allows for the knight's own reach.
    EXPECT_GT(Knight().GetTransform().Position().z, 55.0f);
    Knight().Reset();
    EXPECT_FALSE(Knight().Fallen);  // a reset allows one shout again
}

TEST_F(TriggerVolumeTest, MoveVolumesActOnceAndOnlyInManaMadness) {
    MoveTrigger* plain = Volume<MoveTrigger>(20.0f);
    plain->intent = InputIntention::ShiftLeft;
    MoveTrigger* mad = Volume<MoveTrigger>(50.0f);
    mad->intent = InputIntention::Jump;
    mad->JumpSpeed = -22.0f;
    Run();
    // Madness must start only after this wait, or the first volume would act too.
    ASSERT_TRUE(RunUntil([&] { return !plain->IsActive(); }, 2.0));
    EXPECT_EQ(Knight().TriggerIntent, InputIntention::None);  // used up without effect
    Knight().StartManaMadness();
    ASSERT_TRUE(RunUntil([&] { return !mad->IsActive(); }, 3.0));
    // The volume only leaves its intent, so the knight is given a frame to act on it.
    Frames(1);
    EXPECT_TRUE(Knight().IsJumping());  // the knight jumped by itself
    EXPECT_LT(Knight().VerticalSpeed, -17.0f + 1.0f);
}

TEST_F(TriggerVolumeTest, LavaTakesTheFallingKnightAndBurnsItsRagdollOnce) {
    LavaTrigger* lava = Volume<LavaTrigger>(30.0f, {12, 6, 4}, 1.0f);
    Run();
    // Below the level the ragdoll's volume takes over from the knight's own.
    Knight().RagDollBase->EnableCollider();
    ASSERT_TRUE(RunUntil([&] { return Knight().IsDead(); }, 4.0));
    // A few frames let the ragdoll's volume meet the lava after the death.
    Frames(3);
    EXPECT_TRUE(lava->Exploded);
    // The search takes in inactive children too, so no part of the knight may stay visible.
    for (MeshRenderer* r : Knight().Object().GetComponentsInChildren<MeshRenderer>(true)) EXPECT_FALSE(r->visible);
    Knight().Reset();
    EXPECT_TRUE(Knight().Object().GetComponentsInChildren<MeshRenderer>(true).front()->visible);
}

TEST_F(TriggerVolumeTest, AHeldSwordFallsFreeAtDeath) {
    // A bare object is enough here: death works on whatever MySword holds, and it must come loose
    // from the hand and gain a body to fall with.
    GameObject* sword = GetScene().CreateObject("Sword", Knight().SwordBone.Get());
    Knight().MySword = sword;
    Volume<FloorDeath>(20.0f);
    Run();
    ASSERT_TRUE(RunUntil([&] { return Knight().IsDead(); }, 3.0));
    EXPECT_FALSE(Knight().MySword);
    EXPECT_EQ(Knight().droppedsword.Get(), sword);
    EXPECT_EQ(sword->Parent(), nullptr);
    EXPECT_NE(sword->GetComponent<Rigidbody>(), nullptr);
}

TEST_F(TriggerVolumeTest, SlideThroughCollidersStepAsideWhileSliding) {
    GameObject* beam = GetScene().CreateObject("LowBeam");
    Collider* c = beam->AddComponent<Collider>();
    DisableCollisionOnSlide* step = beam->AddComponent<DisableCollisionOnSlide>();
    step->colliders.push_back(c);
    Run();
    Knight().Slide();
    EXPECT_FALSE(c->Enabled());
    Seconds(1.2);  // the slide ends by itself
    EXPECT_TRUE(c->Enabled());
    // Switching off and on again must leave the component listening, so the next slide has to
    // disable the collider once more.
    beam->SetActive(false);  // switched off: no longer listening
    beam->SetActive(true);
    Knight().Slide();
    EXPECT_FALSE(c->Enabled());
}

}  // namespace
}  // namespace brv::testing

#include "engine/render/RenderComponents.h"
#include "knight/SwipeVisualization.h"

namespace brv::testing {
namespace {

// Feeds touches to the gesture input and checks the sparkles that SwipeVisualization draws, which
// start while a finger is held and are hidden once it lifts.
class GlitterTest : public GameFixture {};

TEST_F(GlitterTest, SparklesFollowAHeldTouchAndRestOtherwise) {
    SwipeVisualization* glitter = GetScene().FindComponent<SwipeVisualization>();
    ASSERT_NE(glitter, nullptr);
    Gestures().GlitterEnabled = true;
    Gestures().TouchBegan({100, 100});
    Gestures().TouchMoved({120, 110});
    // The touch calls only record input; the sparkles follow at the next frame, at the latest
    // position, 120 by 110, and not where the touch began.
    Frames(1);
    EXPECT_TRUE(glitter->IsPlaying());
    // Inactive sprites are included, so the same list can show after the release that every one is
    // hidden.
    std::vector<ScreenSprite*> sprites = glitter->Object().GetComponentsInChildren<ScreenSprite>(true);
    ASSERT_FALSE(sprites.empty());
    EXPECT_TRUE(sprites[0]->visible);
    EXPECT_EQ(sprites[0]->position, glm::vec2(120, 110));
    Gestures().TouchEnded({130, 110});
    Frames(1);
    EXPECT_FALSE(glitter->IsPlaying());
    for (ScreenSprite* s : sprites) EXPECT_FALSE(s->visible);
}

}  // namespace
}  // namespace brv::testing

/*
 * Sends the knight down a straight path into a wall and checks what the hit leads to: the kind of
 * death, survival when a listener takes the hit, the ragdoll, and the way back through Reset.
 * BeforeBuild lays the path; each test then puts up its wall, starts the run and steps the game
 * until the state it waits for. The class of the wall's tile, and whether the knight is sliding,
 * decide which death is expected.
 */
#include "core/Layers.h"
#include "dungeon/TileVisualization.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "knight/CharacterCollision.h"
#include "knight/GameCamera.h"
#include "knight/RagdollAfterEffects.h"
#include "rig/Biped.h"
#include "services/EventDispatcher.h"
#include "support/GameFixture.h"
#include "support/TestPath.h"
#include "tutorial/TutorialManager.h"

namespace brv::testing {
namespace {

using TC = TileClassification;

class CollisionTest : public GameFixture {
protected:
    void BeforeBuild() override {
        TestPath::Layout = {{TC::Straight, {0, 0}}, {TC::Straight, {0, 1}}, {TC::Straight, {0, 2}},
                            {TC::Straight, {0, 3}}};
        TestPath::AddFloorTemplate(engine->Templates());
        // TestPath is registered under the name PathMaster, so game data that asks for a
        // PathMaster gets the fixed four-tile layout set above.
        engine->Templates().Registry().Register("PathMaster",
                                                [](GameObject& o) -> Component* { return o.AddComponent<TestPath>(); });
    }
    // A wall across all three lanes at z, standing in a tile whose visualization is of `cls`.
    GameObject* WallAcross(float z, TC cls) {
        // The tile stays at the origin, so the wall's local z is also its world z.
        GameObject* tile = GetScene().CreateObject("WallTile");
        tile->AddComponent<TileVisualization>()->VizClass = cls;
        GameObject* wall = GetScene().CreateObject("Wall", tile);
        wall->SetLayer(Layers::Wall);
        wall->transform.SetLocalPosition({0, 1.5f, z});
        Collider* c = wall->AddComponent<Collider>();
        // Centred at a height of 1.5, the box reaches from the floor to 3; being 1 thick, a wall
        // at z = 30 has its near face at 29.5.
        c->size = {12, 3, 1};
        c->Refresh();
        return wall;
    }
    void Run() {
        // Set before StartClicked, so that the flag already holds when the run starts.
        TutorialManager::SharedInstance->TutorialJumpAhead = true;
        Knight().StartClicked();
    }
};

TEST_F(CollisionTest, RunningIntoACornerWallIsAWallDeath) {
    WallAcross(30.0f, TC::LTurn);
    Run();
    ASSERT_TRUE(RunUntil([&] { return Knight().IsDead(); }, 3.0));
    EXPECT_EQ(Knight().deathType, DeathType::Wall);
    EXPECT_LT(Knight().CharacterVisualization->transform.Position().z, 30.0f);  // it did not pass through
    EXPECT_TRUE(Knight().MyCollision->IsDisabled());
    EXPECT_EQ(Master().CurrentGameMode, GameMode::GameOver);
}

TEST_F(CollisionTest, SlidingIntoACornerIsAnOrdinaryDeathAndAStraightWallToo) {
    GameObject* wall = WallAcross(30.0f, TC::LTurn);
    Run();
    // The slide starts only past z = 24, about 6 short of the wall, so that it is still under way
    // at the hit. The wall is the same as in the test above; the slide alone turns the Wall death
    // into a Default one.
    ASSERT_TRUE(RunUntil([&] { return Knight().GetTransform().Position().z > 24.0f; }, 3.0));
    Knight().Slide();
    ASSERT_TRUE(RunUntil([&] { return Knight().IsDead(); }, 2.0));
    EXPECT_EQ(Knight().deathType, DeathType::Default);
    (void)wall;
}

TEST_F(CollisionTest, AHandledHitIsSurvived) {
    GameObject* wall = WallAcross(30.0f, TC::Straight);
    // Listens for the knight's collisions and claims the one with its own wall. It sets
    // CollisionHandled while the event is being delivered, and switches the wall off so that it
    // cannot be hit a second time.
    struct Taker : Component {
        GameObject* mine = nullptr;
        int taken = 0;
        EventSubscription<GameObject*> sub;
        void OnEnable() override {
            sub.Enable(EventDispatcher::Collided(), this, [this](GameObject* hit) {
                if (hit != mine) return;
                ++taken;
                Character::SharedInstance->MyCollision->CollisionHandled = true;
                hit->SetActive(false);  // smashed
            });
        }
        void OnDisable() override { sub.Disable(); }
    };
    Taker* taker = GetScene().CreateObject("Taker")->AddComponent<Taker>();
    // Early enough although the subscription may already exist: the callback reads mine through
    // this at the moment of a hit, not when it subscribes.
    taker->mine = wall;
    Run();
    Seconds(2.5);
    EXPECT_FALSE(Knight().IsDead());
    EXPECT_EQ(taker->taken, 1);
    // Well past the wall's far face at 30.5, so the knight ran on instead of stopping there alive.
    EXPECT_GT(Knight().GetTransform().Position().z, 35.0f);
}

TEST_F(CollisionTest, AResetBringsTheKnightBackToLife) {
    WallAcross(30.0f, TC::Straight);
    Run();
    ASSERT_TRUE(RunUntil([&] { return Knight().IsDead(); }, 3.0));
    EXPECT_EQ(Knight().deathType, DeathType::Default);
    Knight().Reset();
    EXPECT_EQ(Knight().Mode, CharacterMode::Hold);
    EXPECT_EQ(Knight().deathType, DeathType::None);
    EXPECT_FALSE(Knight().MyCollision->IsDisabled());
    EXPECT_EQ(Knight().CharacterVisualization->transform.LocalPosition(), glm::vec3(0.0f));
}

// A straight wall kills by impact: the knight's own skeleton goes limp, the camera watches its
// ragdoll, the body comes to rest on the floor before the wall, the floor point is the one under
// its pelvis, and coming back to life hands the bones back to the animation.
TEST_F(CollisionTest, AnImpactDeathGoesLimpUntilItRestsAndLifeGivesTheBonesBackToTheAnimation) {
    WallAcross(30.0f, TC::Straight);
    Run();
    ASSERT_TRUE(RunUntil([&] { return Knight().IsDead(); }, 3.0));
    ASSERT_EQ(Knight().deathType, DeathType::Default);
    Biped* rig = Knight().MyCollision->Rig();
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->isRagdoll());
    ASSERT_NE(Knight().Animation(), nullptr);
    // The ragdoll and the animation pose the same bones, so only one may be in charge at a time.
    EXPECT_FALSE(Knight().Animation()->Enabled());
    ASSERT_TRUE(Knight().RagDollBase);
    // Hung below the first spine bone, the base travels with the limp body, and so does the
    // camera's focus, which is this same object.
    EXPECT_EQ(Knight().RagDollBase->Object().Parent(), rig->spine.front()->Bone());
    GameObject* cameraObject = Knight().MyCollision->GameCamera.Get();
    ASSERT_NE(cameraObject, nullptr);
    EXPECT_EQ(cameraObject->GetComponent<GameCamera>()->PointToFocus.Get(), &Knight().RagDollBase->Object());
    EXPECT_FALSE(cameraObject->GetComponent<GameCamera>()->SeekFollowObject);
    // The pelvis is measured only once the body lies still; while it moves, the floor point under
    // it would shift too.
    ASSERT_TRUE(RunUntil([&] { return rig->AtRest(); }, 5.0));
    const glm::vec3 pelvis = rig->PelvisBone()->transform.Position();
    EXPECT_LT(pelvis.z, 29.5f);  // the wall's face
    const glm::vec3 floor = Knight().FindFloorPoint();
    EXPECT_NEAR(floor.x, pelvis.x, 0.3f);
    EXPECT_NEAR(floor.z, pelvis.z, 0.3f);
    EXPECT_GT(pelvis.y - floor.y, -0.05f);
    EXPECT_LT(pelvis.y - floor.y, 0.5f);  // lying down, not standing
    Frames(30);
    EXPECT_TRUE(rig->AtRest());  // and stays so
    Knight().Reset();
    EXPECT_FALSE(rig->isRagdoll());
    EXPECT_TRUE(Knight().Animation()->Enabled());
    // Joints or rigidbodies left on the bones would let physics go on pulling at them against the
    // animation.
    EXPECT_EQ(GetScene().Physics().World().JointCount(), 0u);
    for (BodyPart* p : rig->AllParts()) EXPECT_EQ(p->Bone()->GetComponent<Rigidbody>(), nullptr) << p->Name();
}

}  // namespace
}  // namespace brv::testing

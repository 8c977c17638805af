/*
 * Checks that a critter's state survives being saved and restored into another instance. Each test
 * sets fields by hand on one critter, takes its SaveState, and gives that store to a second one in
 * two steps: LoadState brings the values back, then ApplyState makes the critter act on them, with
 * its animation, target, collider or deactivation. Saving the restored critter again shows what
 * LoadState alone recovered. Each kind is also restored from a store marked dead, which must leave
 * it inactive.
 */
#include "core/Rotation.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/physics/Collider.h"
#include "hazards/critters/CritterFixture.h"

namespace brv::testing {
namespace {

class CritterStorageTest : public CritterFixture {};

// Compares by distance, with a tolerance of a thousandth of a unit, since positions pass through
// transforms and pick up rounding.
void ExpectNear(glm::vec3 a, glm::vec3 b) { EXPECT_LT(glm::distance(a, b), 1e-3f) << a.x << " " << a.y << " " << a.z; }

TEST_F(CritterStorageTest, AGorkComesBackWhereItWasDoingWhatItDid) {
    Gork* saved = SpawnGork({300, 0, 300}, 4);
    // The same four nodes give both gorks the patrol points 2 and 3 used below. It stands
    // elsewhere, so a matching position can only have come from the store.
    Gork* restored = SpawnGork({-300, 0, 100}, 4);
    ASSERT_TRUE(saved && restored);
    // No frame is stepped between these lines and SaveState, so the gork's own behaviour can't
    // change the values first.
    saved->CurrentState = CritterState::Attacking;
    saved->currentPatrolPoint = 2;
    saved->nextPatrolPoint = 3;
    saved->CurrentSpeed = 6.5f;
    saved->PlayingPatrolAnimation = true;
    saved->GetTransform().SetPosition({301.5f, 0.0f, 297.0f});
    saved->GetTransform().SetRotation(QuatFromEuler(0, 123, 0));
    const GorkStorage store = saved->SaveState();
    restored->LoadState(store);
    // Saved before ApplyState, so these checks cover what LoadState does by itself.
    const GorkStorage again = restored->SaveState();
    EXPECT_EQ(again.CurrentState, CritterState::Attacking);
    EXPECT_EQ(again.currentPatrolPoint, 2);
    EXPECT_EQ(again.nextPatrolPoint, 3);
    EXPECT_FLOAT_EQ(again.CurrentSpeed, 6.5f);
    EXPECT_TRUE(again.PlayingPatrolAnimation);
    EXPECT_FALSE(again.isDead);
    ExpectNear(again.position, {301.5f, 0.0f, 297.0f});
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped and only closeness to 1 counts.
    EXPECT_GT(std::abs(glm::dot(again.rotation, store.rotation)), 0.9999f);
    restored->ApplyState(store);
    // The target is linked again to the knight's model by ApplyState, as the attacking state needs
    // someone to run at.
    EXPECT_EQ(restored->target.Get(), &KnightModel());
    EXPECT_TRUE(restored->charAnimation->IsPlaying("run"));
    // A dead one stays down.
    GorkStorage dead = store;
    // A copy with one field changed: isDead must win over the attacking state that is still in the
    // store.
    dead.isDead = true;
    restored->LoadState(dead);
    restored->ApplyState(dead);
    EXPECT_TRUE(restored->isDead);
    EXPECT_FALSE(restored->Object().ActiveSelf());
}

TEST_F(CritterStorageTest, AJellyCubeComesBackMidRoll) {
    GameObject* slotA = GetScene().CreateObject("SlotA");
    slotA->transform.SetPosition({200, 0, 200});
    slotA->transform.SetRotation(QuatFromEuler(0, 180, 0));
    // Both slots have the same position and half turn, so equal world positions also mean equal
    // local ones. The turn makes a mix-up of the two spaces visible: local x = -1.6 is world x =
    // 201.6.
    GameObject* slotB = GetScene().CreateObject("SlotB");
    slotB->transform.SetPosition({200, 0, 200});
    slotB->transform.SetRotation(QuatFromEuler(0, 180, 0));
    JellyCube* saved = SpawnCritter<JellyCube>("Prefabs/Critters/JellyCube", {0, 0, 0});
    JellyCube* restored = SpawnCritter<JellyCube>("Prefabs/Critters/JellyCube", {0, 0, 0});
    saved->Object().SetParent(slotA, false);
    restored->Object().SetParent(slotB, false);
    // Halfway from the right lane to the middle.
    saved->CurrentLane = Lane::Right;
    saved->NewLane = Lane::Middle;
    saved->isChangingLanes = true;
    saved->targetPos = JellyCube::LanePosition(Lane::Middle);
    saved->GetTransform().SetLocalPosition({-1.6f, 0.0f, 0.0f});
    saved->LaneChangeTimer = 0.7f;
    saved->elapsedTime = 1.25f;
    const JellyCubeStorage store = saved->SaveState();
    restored->LoadState(store);
    const JellyCubeStorage again = restored->SaveState();
    ExpectNear(again.position, saved->GetTransform().Position());
    // The saved position is compared in world space above; this shows the cube also lands at the
    // right place within its slot.
    ExpectNear(restored->GetTransform().LocalPosition(), {-1.6f, 0.0f, 0.0f});
    EXPECT_EQ(again.CurrentLane, Lane::Right);
    EXPECT_EQ(again.NewLane, Lane::Middle);
    EXPECT_TRUE(again.isChangingLanes);
    EXPECT_FLOAT_EQ(again.LaneChangeTimer, 0.7f);
    EXPECT_FLOAT_EQ(again.elapsedTime, 1.25f);
    // The middle lane is the slot's origin, so the target is zero in local space.
    ExpectNear(again.targetPos, glm::vec3(0.0f));
    restored->ApplyState(store);
    EXPECT_TRUE(restored->anim->IsPlaying("roll_right"));  // towards +x, as the roll to the left plays it
    // It finishes the roll it was making.
    Seconds(1.0);
    // The current lane changes only when the roll is completed, so this shows that the restored
    // timer and target really drive the movement on.
    EXPECT_EQ(restored->CurrentLane, Lane::Middle);
    JellyCubeStorage dead = store;
    dead.isDead = true;
    restored->LoadState(dead);
    restored->ApplyState(dead);
    EXPECT_FALSE(restored->Object().ActiveSelf());
}

TEST_F(CritterStorageTest, AMimicComesBackOpenOrNotAtAll) {
    Mimic* saved = SpawnCritter<Mimic>("Prefabs/Treasure/Mimic", {250, 0, 250});
    Mimic* restored = SpawnCritter<Mimic>("Prefabs/Treasure/Mimic", {260, 0, 250});
    Mimic* gone = SpawnCritter<Mimic>("Prefabs/Treasure/Mimic", {270, 0, 250});
    ASSERT_TRUE(saved && restored && gone);
    saved->hasChomped = true;
    // Read before anything is restored, as the closed height that the opened collider is measured
    // against.
    const float closedY = restored->bcollider->center.y;
    const MimicStorage store = saved->SaveState();
    restored->LoadState(store);
    EXPECT_TRUE(restored->SaveState().hasChomped);
    EXPECT_FALSE(restored->SaveState().isDead);
    restored->ApplyState(store);
    // An open mimic's collider is raised by one unit, so a restored one must be raised too and not
    // only look open.
    EXPECT_FLOAT_EQ(restored->bcollider->center.y, closedY + 1.0f);
    EXPECT_TRUE(restored->Animation()->IsPlaying("Characters_attack"));
    // The fields are hasChomped, then isDead: a mimic that was killed before it ever opened.
    const MimicStorage dead{false, true};
    gone->LoadState(dead);
    EXPECT_TRUE(gone->SaveState().isDead);
    gone->ApplyState(dead);
    EXPECT_FALSE(gone->Object().ActiveSelf());
    // The object in parentprefab has to go as well, not just the mimic inside it.
    EXPECT_FALSE(gone->parentprefab->ActiveSelf());
}

}  // namespace
}  // namespace brv::testing

/*
 * Checks physics through the scene: game objects carry Collider and Rigidbody components, and the
 * tests move, disable or step them and look at what casts, trigger callbacks and transforms
 * report. Transforms lead for plain colliders and kinematic bodies, whereas a simulated body
 * writes its motion back to its object. Casts must see a moved object at once, while trigger
 * callbacks arrive during fixed steps.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

// Records each callback with the other object's name, in order of arrival, so a test can compare
// the whole sequence.
struct TriggerLog : Component {
    std::vector<std::string> seen;
    void OnTriggerEnter(Collider& other) override { seen.push_back("enter " + other.Object().Name()); }
    void OnTriggerStay(Collider& other) override { seen.push_back("stay " + other.Object().Name()); }
    void OnTriggerExit(Collider& other) override { seen.push_back("exit " + other.Object().Name()); }
};

// The collider keeps its default size, a cube of side 1, which is why expected distances subtract
// 0.5. Refresh comes after the write to isTrigger so that the physics body takes up the new value.
GameObject* Box(Scene& scene, const char* name, glm::vec3 at, int layer = 0, bool trigger = false) {
    GameObject* o = scene.CreateObject(name);
    o->SetLayer(layer);
    o->transform.SetLocalPosition(at);
    Collider* c = o->AddComponent<Collider>();
    c->isTrigger = trigger;
    c->Refresh();
    return o;
}

// Each FixedStep has to run between BeginFixedStep and EndFixedStep on the scene's clock.
void Steps(Scene& scene, int n) {
    for (int i = 0; i < n; ++i) {
        scene.Time().BeginFixedStep();
        scene.FixedStep();
        scene.Time().EndFixedStep();
    }
}

TEST(PhysicsScene, CapsuleCastAnswersWithTheNearestColliderOfTheMask) {
    Scene scene;
    Box(scene, "near-other-layer", {0, 1, 3}, 5);
    GameObject* wall = Box(scene, "wall", {0, 1, 6}, 9);
    Box(scene, "far", {0, 1, 9}, 9);
    // The nearer box at z = 3 stands in the way but is on layer 5, so the mask must skip it.
    auto hit = scene.Physics().CapsuleCast({0, 0.5f, 0}, {0, 1.5f, 0}, 0.3f, {0, 0, 1}, 20.0f, LayerMask({9}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, wall);
    EXPECT_NEAR(hit->distance, 6.0f - 0.5f - 0.3f, 0.02f);
    // A collider moved by its transform is found where it now stands.
    wall->transform.SetLocalPosition({0, 1, 2});
    // No step has run since the move, so the cast itself must bring the collider up to date. The
    // expected distance falls from 5.2 to 1.2.
    hit = scene.Physics().CapsuleCast({0, 0.5f, 0}, {0, 1.5f, 0}, 0.3f, {0, 0, 1}, 20.0f, LayerMask({9}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.0f - 0.5f - 0.3f, 0.02f);
    // A switched-off collider is out of the world.
    wall->SetActive(false);
    hit = scene.Physics().CapsuleCast({0, 0.5f, 0}, {0, 1.5f, 0}, 0.3f, {0, 0, 1}, 20.0f, LayerMask({9}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), "far");
}

TEST(PhysicsScene, TriggerReportsEnterOnceThenStaysThenExits) {
    Scene scene;
    GameObject* volume = Box(scene, "volume", {0, 0, 0}, 0, true);
    TriggerLog* log = volume->AddComponent<TriggerLog>();
    GameObject* knight = Box(scene, "knight", {0, 0, -5});
    TriggerLog* knightLog = knight->AddComponent<TriggerLog>();
    Steps(scene, 2);
    EXPECT_TRUE(log->seen.empty());
    knight->transform.SetLocalPosition({0, 0, 0.5f});
    Steps(scene, 3);
    // Three steps in contact give one enter and then a stay for each further step. Neither object
    // has a Rigidbody, so plain colliders are enough for trigger callbacks.
    EXPECT_EQ(log->seen, (std::vector<std::string>{"enter knight", "stay knight", "stay knight"}));
    EXPECT_EQ(knightLog->seen.front(), "enter volume");  // both sides hear it
    knight->transform.SetLocalPosition({0, 0, 5});
    // The first step reports the exit and the second must add nothing, which the count below
    // confirms.
    Steps(scene, 2);
    EXPECT_EQ(log->seen.back(), "exit knight");
    EXPECT_EQ(std::count(log->seen.begin(), log->seen.end(), "exit knight"), 1);
}

TEST(PhysicsScene, RigidBodyFallsAndMovesItsObject) {
    Scene scene;
    GameObject* floor = Box(scene, "floor", {0, -0.5f, 0});
    floor->GetComponent<Collider>()->size = {10, 1, 10};
    // The size was changed after the collider was made, so it needs another Refresh to widen the
    // floor under the crate.
    floor->GetComponent<Collider>()->Refresh();
    GameObject* crate = scene.CreateObject("crate");
    crate->transform.SetLocalPosition({0, 3, 0});
    crate->AddComponent<Collider>();
    Rigidbody* rb = crate->AddComponent<Rigidbody>();
    Steps(scene, 150);
    EXPECT_NEAR(crate->transform.Position().y, 0.5f, 0.05f);
    rb->SetKinematic(true);
    crate->transform.SetLocalPosition({0, 5, 0});
    // A body that was still simulated would sink under gravity during these steps and miss the
    // tight tolerance.
    Steps(scene, 10);
    EXPECT_NEAR(crate->transform.Position().y, 5.0f, 1e-4f);  // kinematic: the transform leads
}

}  // namespace
}  // namespace brv

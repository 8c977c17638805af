// Casts see colliders where their objects stand now, however they got there: moved
// themselves, carried by a parent, re-parented, or changed layer, while the physics only
// visits what changed.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

constexpr uint32_t kAll = 0xFFFFFFFFu;

GameObject* Wall(Scene& scene, const char* name, glm::vec3 at, GameObject* parent = nullptr) {
    GameObject* o = scene.CreateObject(name, parent);
    o->transform.SetLocalPosition(at);
    o->AddComponent<Collider>();
    return o;
}

// Where a ray from the origin along +z first meets something, or -1.
float RayZ(Scene& scene, uint32_t mask = kAll) {
    auto hit = scene.Physics().Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, mask);
    return hit ? hit->point.z : -1.0f;
}

TEST(PhysicsSync, ACastAfterAMoveSeesTheColliderWhereItNowStands) {
    Scene scene;
    GameObject* wall = Wall(scene, "wall", {0, 0, 10});
    Wall(scene, "far", {0, 0, 40});
    EXPECT_NEAR(RayZ(scene), 9.5f, 1e-3f);
    wall->transform.SetPosition({0, 0, 20});
    EXPECT_NEAR(RayZ(scene), 19.5f, 1e-3f);
    // Moved twice between casts, read in between: the last place counts.
    wall->transform.SetPosition({0, 0, 5});
    (void)wall->transform.Position();
    wall->transform.SetPosition({0, 0, 30});
    EXPECT_NEAR(RayZ(scene), 29.5f, 1e-3f);
    wall->transform.SetPosition({5, 0, 30});  // out of the ray's way
    EXPECT_NEAR(RayZ(scene), 39.5f, 1e-3f);
}

TEST(PhysicsSync, ACastAfterAParentMovesSeesItsChildrensColliders) {
    Scene scene;
    GameObject* tile = scene.CreateObject("tile");
    GameObject* holder = scene.CreateObject("holder", tile);
    Wall(scene, "wall", {0, 0, 10}, holder);
    EXPECT_NEAR(RayZ(scene), 9.5f, 1e-3f);
    tile->transform.SetPosition({0, 0, 20});
    EXPECT_NEAR(RayZ(scene), 29.5f, 1e-3f);
    // The child read its place before its grandparent moved again.
    tile->transform.SetPosition({0, 0, 0});
    holder->transform.SetLocalPosition({0, 0, 5});
    EXPECT_NEAR(RayZ(scene), 14.5f, 1e-3f);
    // Turned half round about the tile: the wall is behind the ray's start.
    tile->transform.SetEulerAngles({0, 180, 0});
    EXPECT_LT(RayZ(scene), 0.0f);
}

TEST(PhysicsSync, ACastAfterReparentingSeesTheNewPlace) {
    Scene scene;
    GameObject* near = scene.CreateObject("near");
    GameObject* far = scene.CreateObject("far");
    far->transform.SetPosition({0, 0, 50});
    GameObject* wall = Wall(scene, "wall", {0, 0, 10}, near);
    EXPECT_NEAR(RayZ(scene), 9.5f, 1e-3f);
    wall->SetParent(far, false);  // keeps its local place, so it goes along
    EXPECT_NEAR(RayZ(scene), 59.5f, 1e-3f);
}

TEST(PhysicsSync, ACastAfterALayerChangeUsesTheNewLayer) {
    Scene scene;
    GameObject* group = scene.CreateObject("group");
    Wall(scene, "wall", {0, 0, 10}, group);
    EXPECT_NEAR(RayZ(scene, LayerMask({0})), 9.5f, 1e-3f);
    group->SetLayerRecursively(7);
    EXPECT_LT(RayZ(scene, LayerMask({0})), 0.0f);
    EXPECT_NEAR(RayZ(scene, LayerMask({7})), 9.5f, 1e-3f);
}

TEST(PhysicsSync, ABodyFollowsItsObjectAgainOnceItsRigidBodyGoes) {
    Scene scene;
    GameObject* crate = scene.CreateObject("crate");
    crate->transform.SetPosition({0, 0, 10});
    crate->AddComponent<Collider>();
    Rigidbody* rb = crate->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    EXPECT_NEAR(RayZ(scene), 9.5f, 1e-3f);
    crate->transform.SetPosition({0, 0, 20});  // physics owns a simulated body: no follow
    EXPECT_NEAR(RayZ(scene), 9.5f, 1e-3f);
    scene.Destroy(rb);
    EXPECT_NEAR(RayZ(scene), 19.5f, 1e-3f);
    crate->transform.SetPosition({0, 0, 30});
    EXPECT_NEAR(RayZ(scene), 29.5f, 1e-3f);
}

TEST(PhysicsSync, AKinematicBodyFollowsItsObject) {
    Scene scene;
    GameObject* mover = scene.CreateObject("mover");
    mover->transform.SetPosition({0, 0, 10});
    mover->AddComponent<Collider>();
    mover->AddComponent<Rigidbody>()->SetKinematic(true);
    EXPECT_NEAR(RayZ(scene), 9.5f, 1e-3f);
    mover->transform.SetPosition({0, 0, 15});
    EXPECT_NEAR(RayZ(scene), 14.5f, 1e-3f);
}

}  // namespace
}  // namespace brv

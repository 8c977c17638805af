// The knight's ragdoll: one physics step of the scene while the body is limp, from the moment it
// is thrown at a wall (tumbling, every part awake) and once it has come to rest (asleep).
#include "core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"
#include "rig/Biped.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace brv {
namespace {

GameObject* BenchBone(Scene& scene, GameObject* parent, const std::string& name, glm::vec3 at) {
    GameObject* o = scene.CreateObject(name, parent);
    o->transform.SetLocalPosition(at);
    return o;
}

// The knight's skeleton: the bone names and places the game's knight has.
GameObject* BenchKnightSkeleton(Scene& scene) {
    GameObject* root = scene.CreateObject("Model");
    GameObject* hips = BenchBone(scene, root, "Hips", {0, 0.98f, 0});
    GameObject* chest = BenchBone(scene, BenchBone(scene, hips, "Spine", {0, 0.1f, 0}), "Spine1", {0, 0.2f, 0});
    GameObject* head = BenchBone(scene, BenchBone(scene, chest, "Neck", {0, 0.27f, 0}), "Head", {0, 0.1f, 0});
    BenchBone(scene, head, "HeadTip", {0, 0.28f, 0});
    for (const std::string side : {"Left", "Right"}) {
        const float s = side == "Left" ? -1.0f : 1.0f;
        GameObject* arm = BenchBone(scene, BenchBone(scene, chest, side + "Shoulder", {s * 0.13f, 0.2f, 0}),
                                    side + "Arm", {s * 0.1f, -0.02f, 0});
        GameObject* hand = BenchBone(scene, BenchBone(scene, arm, side + "ForeArm", {0, -0.29f, 0}), side + "Hand",
                                     {0, -0.27f, 0});
        BenchBone(scene, hand, side + "HandMiddle", {0, -0.1f, 0});
        GameObject* leg = BenchBone(scene, BenchBone(scene, hips, side + "UpLeg", {s * 0.11f, -0.06f, 0}),
                                    side + "Leg", {0, -0.44f, 0});
        BenchBone(scene, BenchBone(scene, leg, side + "Foot", {0, -0.44f, 0}), side + "FootMiddle", {0, -0.05f, 0.16f});
    }
    return root;
}

void BenchStep(Scene& scene) {
    scene.Time().BeginFixedStep();
    scene.FixedStep();
    scene.Time().EndFixedStep();
}

// A floor, a wall 1.2 m ahead, and the knight gone limp running at it at 20 m/s.
std::unique_ptr<Scene> BenchDeath() {
    auto scene = std::make_unique<Scene>();
    GameObject* floor = scene->CreateObject("Floor");
    floor->transform.SetLocalPosition({0, -0.5f, 0});
    Collider* f = floor->AddComponent<Collider>();
    f->size = {40, 1, 40};
    f->Refresh();
    GameObject* wall = scene->CreateObject("Wall");
    wall->transform.SetLocalPosition({0, 2, 1.45f});
    Collider* w = wall->AddComponent<Collider>();
    w->size = {40, 4, 0.5f};
    w->Refresh();
    Biped* rig = BenchKnightSkeleton(*scene)->AddComponent<Biped>();
    rig->AutomateSetup(DCCApplication::HumanIK);
    for (BodyPart* p : rig->AllParts()) p->Bone()->SetLayer(Layers::Ragdoll);
    scene->Physics().World().SetLayerCollision(Layers::Ragdoll, Layers::Ragdoll, false);
    rig->CreateRagdoll();
    for (BodyPart* p : rig->AllParts())
        if (Rigidbody* rb = p->Bone()->GetComponent<Rigidbody>()) rb->SetVelocity({0, 1, 20});
    return scene;
}

// Arg 0: the first second after the death, while it tumbles; arg 1: after five seconds, at rest.
void BM_RagdollPhysicsStep(benchmark::State& state) {
    const bool resting = state.range(0) != 0;
    constexpr int kTumble = 50;
    std::unique_ptr<Scene> scene = BenchDeath();
    int stepped = 0;
    if (resting)
        for (int i = 0; i < 250; ++i) BenchStep(*scene);
    for (auto _ : state) {
        if (!resting && stepped == kTumble) {
            state.PauseTiming();
            scene = BenchDeath();
            stepped = 0;
            state.ResumeTiming();
        }
        BenchStep(*scene);
        ++stepped;
    }
}
BENCHMARK(BM_RagdollPhysicsStep)->Arg(0)->Arg(1)->ArgName("resting")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace brv

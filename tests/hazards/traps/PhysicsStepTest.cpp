// What can kill the knight moves in the physics step, as the knight does: frames that run no
// step (a fast frame rate) leave every such part where it was, so the frame rate never decides
// whether a blade, a spike or a gate is in the knight's way.
#include "TrapRig.h"

#include "engine/tween/Tween.h"
#include "hazards/traps/Pendulum.h"
#include "hazards/traps/Portcullis.h"
#include "hazards/traps/TrapSignals.h"

#include <functional>
#include <nlohmann/json.hpp>

namespace brv::traptest {
namespace {

using json = nlohmann::json;

class StepCounter : public Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

struct Mover {
    const char* what;
    json object;
    std::function<void(GameObject&)> start;  // sets it going
    const char* part;                       // the descendant that moves (empty: the object)
};

// Everything the transform says about the part, in one comparable list.
std::vector<float> Pose(const GameObject& o) {
    const glm::vec3 p = o.transform.LocalPosition();
    const glm::quat q = o.transform.LocalRotation();
    return {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
}

const json kPendulum = {{"name", "Blade"}, {"components", {{{"type", "Pendulum"}, {"AngularVelocity", 3.0}}}}};
const json kSpikes = {{"name", "SpikeTrap"},
                      {"components", {{{"type", "Spikes"}, {"SpikeVelocity", 5.0}}}},
                      {"children", {{{"name", "trap_spikes_prefab"}}}}};
const json kDrum = {{"name", "Drum"}, {"components", {{{"type", "CarWash"}, {"AngularVelocity", 2.0}}}}};
const json kWallBlade = {{"name", "Blade"}, {"components", {{{"type", "WallBlade"}, {"AngularVelocity", 2.0}}}}};
const json kGate = {{"name", "Gate"}, {"position", {0, 8, 0}}, {"components", {{{"type", "PortcullisMove"}}}}};
const json kSteppedRam = {{"name", "Ram"},
                   {"components",
                    {{{"type", "BatteringRam"}},
                     {{"type", "TweenResumer"}},
                     {{"type", "Tween"},
                      {"property", "position"},
                      {"from", {-8, 1, 0}},
                      {"path", {{2, 1, 0}}},
                      {"duration", 1.0},
                      {"loops", -1}}}}};

using PhysicsStepTest = TrapRig;

TEST_F(PhysicsStepTest, KillingPartsMoveOnlyInThePhysicsStep) {
    const Mover movers[] = {
        {"pendulum", kPendulum, nullptr, ""},
        {"spikes", kSpikes, [](GameObject& o) { TrapSignals::SendPlay(o); }, "trap_spikes_prefab"},
        {"blade drum", kDrum, nullptr, ""},
        {"wall blade", kWallBlade, nullptr, ""},
        {"portcullis", kGate, [](GameObject& o) { o.GetComponent<PortcullisMove>()->StartFall(3.0f); }, ""},
        {"ram", kSteppedRam, [](GameObject& o) { TrapSignals::SendPlay(o); }, ""},
    };
    StepCounter* counter = scene.CreateObject("Counter")->AddComponent<StepCounter>();
    for (const Mover& m : movers) {
        GameObject* root = Spawn(std::string("Test/") + m.what, m.object);
        ASSERT_NE(root, nullptr) << m.what;
        if (m.start) m.start(*root);
        GameObject* part = *m.part ? root->FindDescendant(m.part) : root;
        ASSERT_NE(part, nullptr) << m.what;
        Frame(0.02);
        // 144 frames a second: most frames run no step, some one.
        int moves = 0;
        for (int i = 0; i < 40; ++i) {
            const int stepsBefore = counter->steps;
            const std::vector<float> before = Pose(*part);
            Frame(1.0 / 144.0);
            const bool stepped = counter->steps != stepsBefore;
            const bool moved = Pose(*part) != before;
            if (!stepped) {
                EXPECT_FALSE(moved) << m.what << " moved in frame " << i << ", which ran no physics step";
            }
            moves += moved;
        }
        EXPECT_GT(moves, 5) << m.what;  // and it did move, with the steps
        Despawn(root);
    }
}

}  // namespace
}  // namespace brv::traptest

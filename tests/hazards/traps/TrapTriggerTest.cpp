/*
 * A visitor box is moved by hand through a trigger volume, and the start signals that come out of
 * it are counted. Machine() builds the trap as data around a trigger type given by name, so one
 * test body runs for both types listed at the end. The counters are named in that data too, which
 * is why SetUp registers PlayCounter before anything is spawned.
 */
#include "TrapRig.h"
#include "support/CaseNames.h"

#include "core/Layers.h"
#include "engine/physics/Collider.h"
#include "hazards/traps/TrapSignals.h"
#include "hazards/traps/TrapTrigger.h"

#include <nlohmann/json.hpp>

namespace brv::traptest {
namespace {

// Counts the start signals that reach its object.
class PlayCounter : public Component {
public:
    int plays = 0;
    void OnMessage(std::string_view name, const MessageArg&) override { plays += name == TrapSignals::Play; }
};

// The counters sit on the volume's parent and on its sibling Part, so both see a start only when
// the signal goes to the parent and on down to its other children.
nlohmann::json Machine(const char* triggerType) {
    return {
        {"name", "Machine"},
        {"components", {{{"type", "PlayCounter"}}}},
        {"children",
         {{{"name", "Volume"},
           {"layer", Layers::Trigger},
           {"position", {0, 1, 0}},
           {"components", {{{"type", "Collider"}, {"size", {4, 2, 2}}, {"isTrigger", true}}, {{"type", triggerType}}}}},
          {{"name", "Part"}, {"components", {{{"type", "PlayCounter"}}}}},
          {{"name", "Sound"},
           {"components", {{{"type", "AudioSource"}, {"clip", "trap_wall_press"}}, {{"type", "PlayTriggerSound"}}}}}}}};
}

class TrapTriggerTest : public TrapRig, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        TrapRig::SetUp();
        library.Registry().Register<PlayCounter>("PlayCounter");
        visitor = scene.CreateObject("Visitor");
        visitor->SetLayer(Layers::Knight);
        visitor->transform.SetPosition({0, 1, -10});
        visitor->AddComponent<Collider>()->size = glm::vec3(0.7f, 1.7f, 0.7f);
        // Kinematic, so that the test's own SetPosition calls place it, not gravity.
        visitor->AddComponent<Rigidbody>()->SetKinematic(true);
    }
    // Walks the visitor through the volume and out again.
    void PassThrough() {
        // Half-unit stops with a frame at each: the volume is 2 deep, so the visitor spends
        // several frames inside it instead of jumping across.
        for (float z = -6.0f; z <= 6.0f; z += 0.5f) {
            visitor->transform.SetPosition({0, 1, z});
            Frame();
        }
        visitor->transform.SetPosition({0, 1, -10});
        Frames(3);
    }
    int Plays(GameObject* machine) const {
        return machine->GetComponent<PlayCounter>()->plays +
               machine->FindChild("Part")->GetComponent<PlayCounter>()->plays;
    }
    int Sounds() const {
        int n = 0;
        for (const PlayRecord& r : device.History()) n += r.bufferName == "trap_wall_press";
        return n;
    }

    GameObject* visitor = nullptr;
};

TEST_P(TrapTriggerTest, TheFirstEntryStartsTheMachineAndLaterOnesAreIgnoredUntilItIsSpawnedAgain) {
    GameObject* machine = Spawn(std::string("Test/") + GetParam(), Machine(GetParam()));
    ASSERT_NE(machine, nullptr);
    Frames(2);
    EXPECT_EQ(Plays(machine), 0);
    PassThrough();
    EXPECT_EQ(Plays(machine), 2);  // the parent and the part below it, once each
    EXPECT_EQ(Sounds(), 1);
    EXPECT_TRUE(machine->FindChild("Volume")->GetComponent<TrapTrigger>()->disabled);
    PassThrough();
    PassThrough();
    EXPECT_EQ(Plays(machine), 2);
    EXPECT_EQ(Sounds(), 1);

    Despawn(machine);
    ASSERT_EQ(Spawn(std::string("Test/") + GetParam(), Machine(GetParam())), machine);
    EXPECT_FALSE(machine->FindChild("Volume")->GetComponent<TrapTrigger>()->disabled);
    PassThrough();
    // The pool handed back the same object with its counts kept, so this pass adds 2 to the 2
    // already there.
    EXPECT_EQ(Plays(machine), 4);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TrapTriggerTest, ::testing::Values("TrapTrigger", "WallPressTrigger"),
                         [](const auto& info) { return ::brv::testing::CaseName(info.param); });

}  // namespace
}  // namespace brv::traptest

/*
 * Checks a volume and its gate together: Enter turns a place and heading into a drop speed, starts
 * the gate falling and disables the volume, and the gate then falls step by step until its stop or
 * its move time ends it. The fixture spawns one small template for each test. Tests call Enter,
 * StartFall or Step directly, so no knight is needed, and expected heights are 8 less speed times
 * seconds.
 */
#include "TrapRig.h"

#include "hazards/traps/Portcullis.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace brv::traptest {
namespace {

// The gate stands at z = 0; the volume in front of it.
const nlohmann::json kPortcullis = {
    {"name", "Portcullis"},
    {"children",
     {{{"name", "Trigger"}, {"position", {0, 1.5, -10}}, {"components", {{{"type", "PortcullisTrigger"}}}}},
      {{"name", "Decoy"}, {"components", {{{"type", "PortcullisMove"}}}}},
      {{"name", "trap_portcullis_gate"},
       {"position", {0, 8, 0}},
       {"components",
        {{{"type", "PortcullisMove"}},
         {{"type", "AudioSource"}, {"clip", "trap_portcullis"}},
         {{"type", "PlayTriggerSound"}}}}}}}};

class PortcullisTest : public TrapRig {
protected:
    void SetUp() override {
        TrapRig::SetUp();
        root = Spawn("Test/Portcullis", kPortcullis);
        ASSERT_NE(root, nullptr);
        trigger = root->FindChild("Trigger")->GetComponent<PortcullisTrigger>();
        gate = root->FindChild("trap_portcullis_gate")->GetComponent<PortcullisMove>();
    }
    float Height() const { return gate->GetTransform().LocalPosition().y; }

    GameObject* root = nullptr;
    PortcullisTrigger* trigger = nullptr;
    PortcullisMove* gate = nullptr;
};

// The decoy carries the same component and stands before the gate in the child list, so a search
// by component type alone could pick the wrong one.
TEST_F(PortcullisTest, TheVolumeFindsItsGateByName) {
    EXPECT_EQ(trigger->PortcullisGate.Get(), &gate->Object());
    EXPECT_FLOAT_EQ(Height(), 8.0f);
    EXPECT_FALSE(gate->falling);
}

struct Entry {
    const char* what;
    glm::vec3 at;
    glm::vec3 forward;
    float speed;
};

// The expected values fit 30 divided by the distance along the heading, whatever its sign or
// length: 30 / 10 = 3 and 30 / 5 = 6. Where that distance is zero or the heading has no usable
// length, the speed is 60.
TEST_F(PortcullisTest, TheDropSpeedGrowsAsTheEntryComesNearerAndStaysFinite) {
    trigger->MoveDistance = 1.5f;
    const Entry cases[] = {
        {"ten before, heading at it", {0, 1, -10}, {0, 0, 1}, 3.0f},
        {"five before, heading at it", {0, 1, -5}, {0, 0, 1}, 6.0f},
        {"heading at it, not unit length", {0, 1, -10}, {0, 0, 4}, 3.0f},
        {"ten behind, heading away", {0, 1, 10}, {0, 0, 1}, 3.0f},
        {"right under it", {0, 8, 0}, {0, 0, 1}, 60.0f},
        {"heading across it", {0, 1, -10}, {1, 0, 0}, 60.0f},
        {"no heading at all", {0, 1, -10}, {0, 0, 0}, 60.0f},
        {"a heading too short to trust", {0, 1, -10}, {0, 0, 1e-30f}, 60.0f},
    };
    for (const Entry& c : cases) {
        const float v = trigger->DropSpeed(c.at, c.forward);
        EXPECT_TRUE(std::isfinite(v)) << c.what;
        EXPECT_NEAR(v, c.speed, 1e-3f) << c.what;
    }
}

TEST_F(PortcullisTest, OnlyTheFirstEntryDropsTheGateWithItsSound) {
    trigger->Enter({0, 1, -10}, {0, 0, 1});
    EXPECT_TRUE(trigger->disabled);
    EXPECT_TRUE(gate->falling);
    EXPECT_FLOAT_EQ(gate->velocity, 3.0f);
    // This entry is much nearer and would call for a higher speed, so an unchanged 3 shows that it
    // was ignored.
    trigger->Enter({0, 1, -1}, {0, 0, 1});
    EXPECT_FLOAT_EQ(gate->velocity, 3.0f);
    int sounds = 0;
    for (const PlayRecord& r : device.History()) sounds += r.bufferName == "trap_portcullis";
    EXPECT_EQ(sounds, 1);
    EXPECT_FALSE(root->FindChild("Decoy")->GetComponent<PortcullisMove>()->falling);
}

TEST_F(PortcullisTest, TheGateFallsAtItsSpeedAndStopsAtItsLowestPointNeverBelow) {
    trigger->Enter({0, 1, -10}, {0, 0, 1});
    Seconds(1.0);
    EXPECT_NEAR(Height(), 8.0f - 3.0f, 0.06f);
    Seconds(1.5);
    EXPECT_FLOAT_EQ(Height(), PortcullisMove::LowestLocalHeight);
    EXPECT_FALSE(gate->falling);
    // A gate dropped from right beside it in one long frame: still no lower than its stop.
    GameObject* again = Spawn("Test/Portcullis", kPortcullis, "Second");
    PortcullisMove* fast = again->FindChild("trap_portcullis_gate")->GetComponent<PortcullisMove>();
    again->FindChild("Trigger")->GetComponent<PortcullisTrigger>()->Enter({0, 8, 0}, {0, 0, 0});
    // At 60 units per second this step asks for 18 units from a height of 8, so the stop has to
    // cut the move short.
    fast->Step(0.3f);
    EXPECT_FLOAT_EQ(fast->GetTransform().LocalPosition().y, PortcullisMove::LowestLocalHeight);
    fast->Step(0.3f);
    EXPECT_FALSE(fast->falling);
    EXPECT_FLOAT_EQ(fast->GetTransform().LocalPosition().y, PortcullisMove::LowestLocalHeight);
}

TEST_F(PortcullisTest, TheFallEndsAfterItsMoveTimeWhereverTheGateIs) {
    gate->MoveTime = 0.5f;
    // Half a second at 2 units per second lowers the gate by 1, from 8 to 7, and the rest of the
    // two seconds must add nothing.
    gate->StartFall(2.0f);
    Seconds(2.0);
    EXPECT_FALSE(gate->falling);
    EXPECT_NEAR(Height(), 7.0f, 0.05f);
}

TEST_F(PortcullisTest, TakenFromThePoolAgainTheGateHangsReadyAndTheVolumeListens) {
    trigger->Enter({0, 1, -10}, {0, 0, 1});
    Seconds(1.0);
    Despawn(root);
    // Getting the same instance back matters: a new one would pass the checks below without any
    // state having been reset.
    ASSERT_EQ(Spawn("Test/Portcullis", kPortcullis), root);
    EXPECT_FALSE(trigger->disabled);
    EXPECT_FALSE(gate->falling);
    EXPECT_FLOAT_EQ(gate->moveTimer, 0.0f);
    EXPECT_FLOAT_EQ(Height(), 8.0f);
    // A different distance from the first entry, so 6 cannot be a leftover of the earlier 3.
    trigger->Enter({0, 1, -5}, {0, 0, 1});
    EXPECT_FLOAT_EQ(gate->velocity, 6.0f);
}

}  // namespace
}  // namespace brv::traptest

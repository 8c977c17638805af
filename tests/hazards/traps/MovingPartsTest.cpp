#include "TrapRig.h"

#include "engine/render/RenderComponents.h"
#include "engine/tween/Tween.h"
#include "hazards/traps/BatteringRam.h"
#include "hazards/traps/TrapSignals.h"
#include "hazards/traps/WallBlade.h"

#include <nlohmann/json.hpp>

namespace brv::traptest {
namespace {

using json = nlohmann::json;

int Played(const SilentAudioDevice& device, const char* clip) {
    int n = 0;
    for (const PlayRecord& r : device.History()) n += r.bufferName == clip;
    return n;
}

// Thrust in half a second, held out half a second, pulled back in one, at rest for one.
const json kRam = {{"name", "Ram"},
                   {"position", {-8, 1, 0}},
                   {"components",
                    {{{"type", "BatteringRam"}},
                     {{"type", "TweenResumer"}},
                     {{"type", "AudioSource"}, {"clip", "trap_ram"}},
                     {{"type", "Tween"},
                      {"property", "position"},
                      {"from", {-8, 1, 0}},
                      {"path", {{2, 1, 0}, {2, 1, 0}, {-3, 1, 0}, {-8, 1, 0}, {-8, 1, 0}, {-8, 1, 0}}},
                      {"duration", 3.0},
                      {"loops", -1}}}}};

using MovingPartsTest = TrapRig;

TEST_F(MovingPartsTest, TheRamWaitsForTheSignalAndBoomsEachTimeItLeavesItsRest) {
    GameObject* ram = Spawn("Test/Ram", kRam);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(ram->transform.LocalPosition().x, -8.0f);
    EXPECT_EQ(Played(device, "trap_ram"), 0);
    TrapSignals::SendPlay(*ram);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(ram->transform.LocalPosition().x, 2.0f);
    EXPECT_EQ(Played(device, "trap_ram"), 1);
    Seconds(6.0);  // two more thrusts
    EXPECT_EQ(Played(device, "trap_ram"), 3);

    // Back from the pool it rests, paused, where it was authored.
    Despawn(ram);
    ASSERT_EQ(Spawn("Test/Ram", kRam), ram);
    EXPECT_FLOAT_EQ(ram->transform.LocalPosition().x, -8.0f);
    EXPECT_FALSE(ram->GetComponent<BatteringRam>()->SoundPlaying);
    EXPECT_TRUE(ram->GetComponent<Tween>()->IsPaused());
    Seconds(1.0);
    EXPECT_FLOAT_EQ(ram->transform.LocalPosition().x, -8.0f);
}

// A holder on the left wall sliding out to x = -2 and back; the right wall's hang under a
// parent turned about, and read the same.
json Holder(const char* name, float yaw) {
    const json tween = {{"type", "Tween"},       {"property", "position"}, {"from", {-7, 1, 0}},
                        {"to", {-2, 1, 0}},      {"duration", 1.0},        {"loops", -1},
                        {"loopType", "pingPong"}};
    const json sparks = {{"name", "Sparks"}, {"components", {{{"type", "ParticleEmitter"}}}}};
    const json holder = {{"name", "Holder"},
                         {"position", {-7, 1, 0}},
                         {"components",
                          {{{"type", "WallBladeContainer"}, {"Sparks", "Sparks"}},
                           {{"type", "WallBladesAutoPlay"}},
                           {{"type", "AudioSource"}, {"clip", "trap_wall_blades"}},
                           tween}},
                         {"children", {sparks}}};
    const json resumer = {{"name", "Resumer"}, {"components", {{{"type", "TweenResumer"}}}}};
    return {{"name", name}, {"rotation", {0, yaw, 0}}, {"children", {holder, resumer}}};
}

TEST_F(MovingPartsTest, WallBladeHoldersSparkAndGrindWhileOutOfTheWall) {
    for (float yaw : {0.0f, 180.0f}) {
        GameObject* side = Spawn(yaw == 0 ? "Test/Left" : "Test/Right", Holder("Side", yaw));
        GameObject* holder = side->FindChild("Holder");
        auto* container = holder->GetComponent<WallBladeContainer>();
        ParticleEmitter* sparks = container->Sparks.Get();
        ASSERT_NE(sparks, nullptr);
        device.ClearHistory();
        Seconds(0.5);
        EXPECT_FALSE(container->SparksPlaying);
        // The resumer is a sibling: the signal from the side's root reaches it, and it
        // resumes only what hangs below it, so the holder stays put.
        TrapSignals::SendPlay(*side);
        Seconds(0.5);
        EXPECT_FLOAT_EQ(holder->transform.LocalPosition().x, -7.0f);
        holder->GetComponent<Tween>()->Resume();
        Seconds(0.5);  // at x = -4.5: still in the wall
        EXPECT_FALSE(container->SparksPlaying);
        Seconds(0.4);  // out
        EXPECT_TRUE(container->SparksPlaying);
        EXPECT_TRUE(sparks->IsPlaying());
        EXPECT_EQ(Played(device, "trap_wall_blades"), 1);
        Seconds(0.8);  // on its way back, past the wall again
        EXPECT_FALSE(container->SparksPlaying);
        EXPECT_FALSE(sparks->IsPlaying());
        Seconds(1.3);  // and out again
        EXPECT_EQ(Played(device, "trap_wall_blades"), 2);
        Despawn(side);
        Spawn(yaw == 0 ? "Test/Left" : "Test/Right", Holder("Side", yaw));
        EXPECT_FALSE(container->SparksPlaying);
        EXPECT_FALSE(sparks->IsPlaying());
    }
}

}  // namespace
}  // namespace brv::traptest

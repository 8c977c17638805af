/*
 * Checks the cycle of a spike trap: idle until the play signal, groups rising in turn, a time up,
 * sinking, a random wait, then rising again. SetUp spawns the tile through the pool, and the tests
 * watch group heights, state flags and the sound history while frames run. Heights go from -2,
 * sunk, to 0, fully up. The wait test runs no frames and drives Step by hand.
 */
#include "TrapRig.h"

#include "hazards/traps/Spikes.h"
#include "hazards/traps/TrapSignals.h"

#include <nlohmann/json.hpp>

namespace brv::traptest {
namespace {

// A spike trap as the tiles carry it: the groups are filed by z whatever their order here.
const nlohmann::json kSpikeTile = {
    {"name", "Tile"},
    {"children",
     {{{"name", "SpikeTrap"},
       {"components", {{{"type", "Spikes"}}, {{"type", "AudioSource"}, {"clip", "trap_spikes"}}}},
       {"children",
        {{{"name", "trap_spikes_prefab"}, {"position", {0, 0, 0}}},
         {{"name", "trap_spikes_prefab"}, {"position", {0, 0, -4}}},
         {{"name", "trap_spikes_prefab"}, {"position", {0, 0, 4}}},
         {{"name", "Plate"}, {"position", {0, 0.5, 0}}}}}}}}};

class SpikesTest : public TrapRig {
protected:
    void SetUp() override {
        TrapRig::SetUp();
        tile = Spawn("Test/SpikeTile", kSpikeTile);
        ASSERT_NE(tile, nullptr);
        spikes = tile->FindDescendant("SpikeTrap")->GetComponent<Spikes>();
        ASSERT_NE(spikes, nullptr);
    }
    // A slot counts in the order Spikes files its groups, not in the template's order.
    float Height(int slot) const { return spikes->spikes[size_t(slot)]->transform.LocalPosition().y; }
    bool AllAt(float y) const {
        for (int s = 0; s < 3; ++s)
            if (std::fabs(Height(s) - y) > 1e-5f) return false;
        return true;
    }
    int Deploys() const {
        int n = 0;
        for (const PlayRecord& r : device.History()) n += r.bufferName == "trap_spikes";
        return n;
    }
    // Frames until `condition` holds, at most `limit`; -1 if it never did.
    template <class F>
    int FramesUntil(F condition, int limit = 1000) {
        // The condition is tested before a frame runs, so 0 means it already held. The default
        // limit of 1000 frames is about 16.7 s.
        for (int i = 0; i < limit; ++i) {
            if (condition()) return i;
            Frame();
        }
        return condition() ? limit : -1;
    }

    GameObject* tile = nullptr;
    Spikes* spikes = nullptr;
};

TEST_F(SpikesTest, SpawnSinksTheGroupsAndFilesThemFarthestFirst) {
    EXPECT_FLOAT_EQ(spikes->spikes[0]->transform.LocalPosition().z, 4.0f);
    EXPECT_FLOAT_EQ(spikes->spikes[1]->transform.LocalPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(spikes->spikes[2]->transform.LocalPosition().z, -4.0f);
    EXPECT_TRUE(AllAt(-spikes->TravelDistance));
    // Only the named children move.
    EXPECT_FLOAT_EQ(tile->FindDescendant("Plate")->transform.LocalPosition().y, 0.5f);
}

TEST_F(SpikesTest, NeverSentPlayTheyStaySunk) {
    Seconds(10.0);
    EXPECT_FALSE(spikes->Started);
    EXPECT_TRUE(AllAt(-2.0f));
    EXPECT_EQ(Deploys(), 0);
}

TEST_F(SpikesTest, TheGroupsRiseOneAfterAnotherStayUpThenSinkAndWaitBeforeRisingAgain) {
    TrapSignals::SendPlay(*tile);
    ASSERT_TRUE(spikes->Started);
    // Rising: a group starts only once the one before it is fully up.
    int order[3] = {-1, -1, -1};
    for (int f = 0; f < 60 && !spikes->Deployed; ++f) {
        Frame();
        for (int s = 0; s < 3; ++s) {
            if (order[s] < 0 && Height(s) >= 0.0f) order[s] = f;
            // Strictly between the two ends means this group is on its way, and then the slots
            // before it must be fully up.
            if (Height(s) > -2.0f && Height(s) < 0.0f) {
                for (int before = 0; before < s; ++before)
                    EXPECT_GE(Height(before), 0.0f) << "slot " << s << " frame " << f;
            }
        }
    }
    ASSERT_TRUE(spikes->Deployed);
    EXPECT_LT(order[0], order[1]);
    EXPECT_LT(order[1], order[2]);
    EXPECT_EQ(Deploys(), 1);

    for (int cycle = 0; cycle < 4; ++cycle) {
        ASSERT_TRUE(AllAt(0.0f));
        // The cycle begins with the groups just up, so this count is the time they stay up,
        // checked to within two frames.
        const int up = FramesUntil([&] { return Height(0) < 0.0f; });
        EXPECT_NEAR(up * kFrame, spikes->UpDuration, 2 * kFrame) << cycle;
        // Waits for the flag as well as the heights, so that the next count starts when the wait
        // does.
        const int sinking = FramesUntil([&] { return AllAt(-2.0f) && !spikes->Retracting; });
        EXPECT_LE(sinking * kFrame, 2.0 / spikes->RetractVelocity + 2 * kFrame);
        const int waiting = FramesUntil([&] { return Height(0) > -2.0f; });
        EXPECT_GE(waiting * kFrame, 1.0 - 2 * kFrame) << cycle;
        EXPECT_LE(waiting * kFrame, 2.0 + 2 * kFrame) << cycle;
        ASSERT_GE(FramesUntil([&] { return spikes->Deployed; }), 0);
        // One sound from the first rise plus one for each cycle done: after cycle 0 the count is
        // 2.
        EXPECT_EQ(Deploys(), cycle + 2);
    }
}

TEST_F(SpikesTest, TheWaitBetweenDeploysVariesWithinItsOffsets) {
    std::vector<float> waits;
    for (int i = 0; i < 40; ++i) {
        // Puts the trap back into its retract, so that the Step below finishes it and leaves a
        // newly drawn wait in Timer.
        spikes->Timer = 0.0f;
        spikes->Deployed = spikes->Deploying = false;
        spikes->Retracting = true;
        spikes->Step(0.2f);  // 4 units at 20 per second: bottomed at once
        ASSERT_FALSE(spikes->Retracting);
        waits.push_back(spikes->Timer);
    }
    const auto [lo, hi] = std::minmax_element(waits.begin(), waits.end());
    EXPECT_GE(*lo, 1.0f);
    EXPECT_LE(*hi, 2.0f);
    // The waits may lie between 1 and 2, so a spread above 0.5 rules out a constant. The rig's
    // fixed seed makes the draws repeat from run to run.
    EXPECT_GT(*hi - *lo, 0.5f);
}

TEST_F(SpikesTest, TakenFromThePoolAgainTheyAreSunkAndIdle) {
    TrapSignals::SendPlay(*tile);
    Seconds(0.5);
    ASSERT_TRUE(spikes->Deployed);
    Despawn(tile);
    GameObject* again = Spawn("Test/SpikeTile", kSpikeTile);
    ASSERT_EQ(again, tile);
    EXPECT_FALSE(spikes->Started || spikes->Deployed || spikes->Deploying || spikes->Retracting);
    EXPECT_TRUE(AllAt(-2.0f));
    // Longer than the longest wait of 2 s, so a cycle left over from before the despawn would
    // show.
    Seconds(3.0);
    EXPECT_TRUE(AllAt(-2.0f));
}

}  // namespace
}  // namespace brv::traptest

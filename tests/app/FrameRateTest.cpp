// The same seed and the same input reach the same end of the run whatever the frame rate: what
// can kill the knight moves in the physics step, which the frame rate does not change.
#include "support/HeadlessGame.h"
#include "support/SanitizedScale.h"

#include <sstream>

namespace brv::testing {
namespace {

// Input lands on a frame whose clock is the same at 30, 60 and 144 frames a second: just before
// a sixth of a second (a whole number of frames at each rate), and never on a physics step's
// boundary (k not a multiple of 3).
double OnSharedFrame(int sixths) { return sixths / 6.0 - 0.001; }

// Space starts a run (and the next one after a death); slides in between.
std::string Script(double seconds) {
    std::ostringstream out;
    for (int k = 4; k / 6.0 < seconds; k += 6 * 4 + 1) {
        if (k % 3 == 0) ++k;
        out << OnSharedFrame(k) << " key Space\n";
    }
    for (int k = 20; k / 6.0 < seconds; k += 17) {
        if (k % 3 == 0) ++k;
        out << OnSharedFrame(k) << " key Down\n";
    }
    return out.str();
}

nlohmann::json Play(uint64_t seed, double fps, double seconds,
                    const char* pick = "CONST_dungeon_straight_pendulum_01") {
    HeadlessGameSetup setup;
    setup.seed = seed;
    setup.frameTime = 1.0 / fps;
    setup.script = Script(seconds);
    setup.picks = {pick};
    HeadlessGame game(setup);
    game.RunFor(seconds);
    return game.Outcome();
}

TEST(FrameRate, PendulumCorridorsEndTheSameAt30And60And144FramesASecond) {
    int trapDeaths = 0;
    const int seeds = ScanCount(6, 2);
    for (uint64_t seed = 1; seed <= uint64_t(seeds); ++seed) {
        const nlohmann::json at60 = Play(seed, 60.0, 40.0);
        EXPECT_EQ(Play(seed, 30.0, 40.0), at60) << "seed " << seed;
        EXPECT_EQ(Play(seed, 144.0, 40.0), at60) << "seed " << seed;
        trapDeaths += at60.contains("last_death") && at60["last_death"]["tile"] == "Trap";
    }
    // The blades did decide runs: most sessions lost a run to one.
    EXPECT_GE(trapDeaths, (seeds + 1) / 2);
}

TEST(FrameRate, EveryTrapAndCritterCorridorEndsTheSameAtAnyFrameRate) {
    for (const char* pick : {"CONST_dungeon_straight_spike_01", "CONST_dungeon_straight_CWOD_moving_01",
                             "CONST_dungeon_straight_wall_blades_01", "CONST_dungeon_wall_press_01",
                             "CONST_dungeon_ram_lower_01", "CONST_dungeon_straight_portcullis_01",
                             "dungeon_critter_jelly_prefab", "dungeon_critter_mimic_prefab",
                             "dungeon_critter_gork_prefab"}) {
        for (uint64_t seed = 1; seed <= uint64_t(ScanCount(2, 1)); ++seed) {
            const nlohmann::json at60 = Play(seed, 60.0, 30.0, pick);
            EXPECT_EQ(Play(seed, 30.0, 30.0, pick), at60) << pick << " seed " << seed;
            // The fine steps cost the sanitized build most; the pendulum test keeps them there.
            if (!kSanitizedTests) {
                EXPECT_EQ(Play(seed, 144.0, 30.0, pick), at60) << pick << " seed " << seed;
            }
        }
    }
}

}  // namespace
}  // namespace brv::testing

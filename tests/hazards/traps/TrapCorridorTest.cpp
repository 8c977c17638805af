/*
 * Runs the knight through the dungeon's trap tiles and checks whether he survives. Lay builds a
 * path with the chosen trap and starts the run, RunTo advances it to a given z or a death, and a
 * move may be made on the way before the run goes on to 75, past the trap. One table pairs traps
 * with moves; the other tests cover sword, shield and rampage. Two tests lay many paths in turn,
 * so they rely on Lay to begin with a living knight.
 */
#include "dungeon/PathMaster.h"
#include "treasure/pickups/PickUpRuleManager.h"
#include "engine/pool/PoolManager.h"
#include "hazards/traps/Pendulum.h"
#include "support/GameFixture.h"
#include "support/HazardPath.h"
#include "tutorial/TutorialManager.h"

#include <cmath>
#include <functional>

namespace brv::testing {
namespace {

// The real dungeon data, with a hand-laid path whose fourth tile (centre z = 60) is the trap;
// the knight starts at full speed in the middle lane.
class TrapCorridorTest : public GameFixture {
protected:
    PathTile* Lay(const char* trap) {
        PathTile* hazard = LayHazardPath(GetScene(), TileClassification::Trap, trap);
        Knight().StartClicked();
        Gestures().InitialInputTimer = 0.0f;
        return hazard;
    }
    float Z() { return Knight().GetTransform().Position().z; }
    // A death ends the run as well, so callers look at IsDead afterwards. The limit of 10.0 ends
    // the wait if the knight neither dies nor arrives.
    bool RunTo(float z) {
        return RunUntil([&] { return Knight().IsDead() || Z() > z; }, 10.0);
    }
    // The pendulum hangs still at the bottom of its swing (its phase set as a restore sets it,
    // so its start-up keeps it).
    void StillPendulum(PathTile* tile) {
        for (Pendulum* p : tile->Visualization->Object().GetComponentsInChildren<Pendulum>()) {
            // Zero speed holds the phase, and half of pi is the middle of the 0 to pi range that a
            // spawn draws from. Start-up clears StateLoaded, so the fields have to be set before
            // it runs.
            p->AngularVelocity = 0.0f;
            p->initialAngle = 3.14159265f / 2.0f;
            p->StateLoaded = true;
        }
    }
    // Runs the knight through the trap, doing `move` once it passes `atZ`; true if it got by.
    bool GetsBy(const char* trap, float atZ, const std::function<void()>& move) {
        PathTile* tile = Lay(trap);
        if (std::string(trap) == "CONST_dungeon_straight_pendulum_01") StillPendulum(tile);
        // Dying before the move is due counts as not getting by, and the move is then not made.
        if (!RunTo(atZ) || Knight().IsDead()) return false;
        if (move) move();
        RunTo(75.0f);
        return !Knight().IsDead();
    }
};

struct Crossing {
    const char* trap;
    const char* how;
    float atZ;
    int action;  // 0 run on, 1 jump, 2 slide, 3 left, 4 right
    bool survives;
};

TEST_F(TrapCorridorTest, EachTrapKillsARunnerAndLetsItsDodgeThrough) {
    // Lane changes come at 30 or 40, well ahead of the trap, while jumps and slides wait until 50
    // or 52. The lane matters for some traps: the pressing walls spare the middle lane, the moving
    // drums the left one.
    const Crossing cases[] = {
        {"CONST_dungeon_straight_spike_01", "running", 40, 0, false},
        {"CONST_dungeon_straight_spike_01", "jumping the plates", 50, 1, true},
        {"CONST_dungeon_straight_spike_01", "sliding", 50, 2, false},
        {"CONST_dungeon_straight_pendulum_01", "running", 40, 0, false},
        {"CONST_dungeon_straight_pendulum_01", "sliding under", 52, 2, true},
        {"CONST_dungeon_straight_wall_blades_01", "running", 40, 0, false},
        {"CONST_dungeon_straight_wall_blades_01", "sliding under", 50, 2, true},
        {"CONST_dungeon_straight_wall_blades_01", "in the left lane", 30, 3, false},
        {"CONST_dungeon_wall_press_01", "in the middle lane", 40, 0, true},
        {"CONST_dungeon_wall_press_01", "in the left lane", 30, 3, false},
        {"CONST_dungeon_wall_press_01", "in the right lane", 30, 4, false},
        {"CONST_dungeon_straight_CWOD_moving_01", "in the middle lane", 40, 0, false},
        {"CONST_dungeon_straight_CWOD_moving_01", "in the left lane", 40, 3, true},
        {"CONST_dungeon_straight_CWOD_moving_01", "in the right lane", 40, 4, false},
        {"CONST_dungeon_ram_lower_01", "running", 40, 0, false},
        {"CONST_dungeon_ram_lower_01", "jumping it", 52, 1, true},
        {"CONST_dungeon_ram_lower_01", "sliding", 52, 2, false},
        {"CONST_dungeon_straight_portcullis_01", "running", 40, 0, false},
        {"CONST_dungeon_straight_portcullis_01", "sliding under", 52, 2, true},
        {"CONST_dungeon_straight_portcullis_01", "jumping", 52, 1, false},
    };
    for (const Crossing& c : cases) {
        const bool by = GetsBy(c.trap, c.atZ, [&] {
            switch (c.action) {
                case 1: Knight().Jump(); break;
                case 2: Knight().Slide(); break;
                case 3: Knight().MoveLeft(); break;
                case 4: Knight().MoveRight(); break;
                default: break;
            }
        });
        EXPECT_EQ(by, c.survives) << c.trap << " " << c.how << " (z " << Z() << ")";
        if (!by) {
            // Killed by the trap itself, on its own tile.
            EXPECT_EQ(Knight().deathType, DeathType::Default) << c.trap << " " << c.how;
            // The tile's centre is z = 60, so a death from 12 before it to 6 past it is put down
            // to this trap, not to something elsewhere on the path.
            EXPECT_GT(Z(), 48.0f) << c.trap << " " << c.how;
            EXPECT_LT(Z(), 66.0f) << c.trap << " " << c.how;
        }
    }
}

TEST_F(TrapCorridorTest, ASwordAloneDoesNotHelpButAShieldSmashesThePart) {
    // The wall press is not in this list: these runs make no lane change, and the table shows the
    // middle lane passing it unharmed.
    const char* traps[] = {"CONST_dungeon_straight_spike_01",
                           "CONST_dungeon_straight_pendulum_01",
                           "CONST_dungeon_straight_wall_blades_01",
                           "CONST_dungeon_straight_CWOD_moving_01",
                           "CONST_dungeon_ram_lower_01",
                           "CONST_dungeon_straight_portcullis_01"};
    for (const char* trap : traps) {
        PathTile* tile = Lay(trap);
        if (std::string(trap) == "CONST_dungeon_straight_pendulum_01") StillPendulum(tile);
        Knight().SwordBlocks = 3;
        RunTo(75.0f);
        EXPECT_TRUE(Knight().IsDead()) << trap;
        // The knight dies with all three blocks unspent, so a trap does not use up a sword.
        EXPECT_EQ(Knight().SwordBlocks, 3) << trap;

        tile = Lay(trap);
        if (std::string(trap) == "CONST_dungeon_straight_pendulum_01") StillPendulum(tile);
        Knight().ShieldBlocks = 2;
        RunTo(75.0f);
        EXPECT_FALSE(Knight().IsDead()) << trap;
        // One hit costs one shield block, 2 to 1, and counts one smashed obstacle. The count is 1
        // for each trap in the loop, so it has to start afresh with each path.
        EXPECT_EQ(Knight().ShieldBlocks, 1) << trap;
        EXPECT_EQ(Knight().ObstaclesSmashed, 1) << trap;
    }
}

TEST_F(TrapCorridorTest, MutualDestructionTakesBothPressingWalls) {
    PathTile* tile = Lay("CONST_dungeon_wall_press_01");
    Knight().StartRampage();
    RunTo(30.0f);
    // The same move at the same z kills a knight without a rampage in the table above.
    Knight().MoveLeft();
    RunTo(75.0f);
    EXPECT_FALSE(Knight().IsDead());
    TileVisualization* viz = tile->Visualization.Get();
    ASSERT_EQ(viz->TrapList.size(), 2u);
    // The knight runs in one lane, yet both walls of the pair must be switched off.
    for (const ObjectHandle& wall : viz->TrapList) EXPECT_FALSE(wall->ActiveSelf()) << wall->Name();
}

}  // namespace
}  // namespace brv::testing

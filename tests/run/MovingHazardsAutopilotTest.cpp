// The perfect autopilot gets past hazards that move, met in every part of their motion: a
// pendulum whatever the phase of its swing when the knight comes, a ram started early or late
// enough to be mid-thrust as the knight arrives, a gork that sees the knight late or early and
// charges across its lane. Each corridor kind alone, laid again and again; each hazard set to
// the case's state as its tile comes into play.
#include "dungeon/PathMaster.h"
#include "dungeon/PathTile.h"
#include "hazards/critters/Gork.h"
#include "hazards/traps/AutoPlay.h"
#include "hazards/traps/Pendulum.h"
#include "run/Autopilot.h"
#include "run/FairnessTally.h"
#include "support/GameFixture.h"
#include "support/SanitizedScale.h"
#include "treasure/Spline.h"
#include "treasure/pickups/PickUpRuleManager.h"

#include <set>

namespace brv::testing {
namespace {

struct MovingHazardCase {
    const char* name;
    const char* visualization;
    enum Kind { Swing, Ram, Charge } kind;
    float value;  // the pendulum's phase (rad), the ram's start offset (s), the gork's alert range
    int minCorridors;
};

class MovingHazardsAutopilot : public GameFixture, public ::testing::WithParamInterface<MovingHazardCase> {
protected:
    void BeforeBuild() override {
        PathMaster::DebugPickNames = {GetParam().visualization};
        PickUpRuleManager::DebugPlaceNothing = true;
    }
    void TearDown() override {
        PathMaster::DebugPickNames.clear();
        PickUpRuleManager::DebugPlaceNothing = false;
        GameFixture::TearDown();
    }
    static int TileIdOf(const Component& c) {
        const PathTile* tile = c.Object().GetComponentInParent<PathTile>();
        return tile ? tile->Spec.UniqueID : -1;
    }
    // Sets each hazard that has just come into play to the case's state, once.
    void Arrange() {
        const MovingHazardCase& c = GetParam();
        Scene& scene = GetScene();
        switch (c.kind) {
            case MovingHazardCase::Swing:
                for (GameObject* o : scene.FindAllWithTag(PathTile::Tag))
                    for (Pendulum* p : o->GetComponentsInChildren<Pendulum>())
                        if (arranged.insert(TileIdOf(*p)).second) {
                            p->initialAngle = c.value;
                            p->elapsedTime = 0.0f;
                        }
                break;
            case MovingHazardCase::Ram:
                for (GameObject* o : scene.FindAllWithTag(PathTile::Tag))
                    for (AutoPlay* a : o->GetComponentsInChildren<AutoPlay>())
                        if (!a->started) a->DelayOffset = c.value;
                break;
            case MovingHazardCase::Charge:
                for (GameObject* o : scene.FindAllWithTag(PathTile::Tag))
                    for (Gork* g : o->GetComponentsInChildren<Gork>())
                        if (g->CurrentState == CritterState::Wandering && arranged.insert(TileIdOf(*g)).second) {
                            g->AlertRange = c.value;
                            // Off to one side of the loop, so its charge comes across the lanes.
                            if (Spline* s = g->Patrol()) {
                                const int i = int(s->Mapping.size()) / 4;
                                g->currentPatrolPoint = i;
                                g->nextPatrolPoint = (i + 1) % int(s->Mapping.size());
                                g->GetTransform().SetPosition(s->WorldSpacePositionForMapping(size_t(i)));
                            }
                        }
                break;
        }
    }
    std::set<int> arranged;
};

TEST_P(MovingHazardsAutopilot, PassesItInEveryPartOfItsMotion) {
    const MovingHazardCase& c = GetParam();
    Autopilot::Options o;
    o.seed = 17;
    Autopilot pilot(GetScene(), o);
    engine->inputHook = [&](double now, std::vector<InputEvent>& events) { pilot.Feed(now, events); };
    FairnessTally tally;
    RunObserver observer(17, tally);
    const int frames = int(ScanCount(60, 30) / kFrame);
    for (int i = 0; i < frames; ++i) {
        Arrange();
        engine->Frame();
        observer.Observe(GetScene().Time().PreciseTime());
    }
    engine->inputHook = nullptr;
    EXPECT_TRUE(tally.deaths.empty()) << tally.Report();
    // The sanitized build plays half the time, and the path lays a few other tiles on the way.
    EXPECT_GE(tally.tilesByVisualization[c.visualization], ScanCount(c.minCorridors, c.minCorridors * 2 / 5)) << tally.Report();
}

constexpr const char* kPendulum = "CONST_dungeon_straight_pendulum_01";
constexpr const char* kRam = "CONST_dungeon_ram_lower_01";
constexpr const char* kGork = "dungeon_critter_gork_prefab";

INSTANTIATE_TEST_SUITE_P(
    Hazards, MovingHazardsAutopilot,
    ::testing::Values(MovingHazardCase{"PendulumPhase0", kPendulum, MovingHazardCase::Swing, 0.0f, 20},
                      MovingHazardCase{"PendulumPhase1", kPendulum, MovingHazardCase::Swing, 0.52f, 20},
                      MovingHazardCase{"PendulumPhase2", kPendulum, MovingHazardCase::Swing, 1.05f, 20},
                      MovingHazardCase{"PendulumPhase3", kPendulum, MovingHazardCase::Swing, 1.57f, 20},
                      MovingHazardCase{"PendulumPhase4", kPendulum, MovingHazardCase::Swing, 2.09f, 20},
                      MovingHazardCase{"PendulumPhase5", kPendulum, MovingHazardCase::Swing, 2.62f, 20},
                      MovingHazardCase{"RamEarly", kRam, MovingHazardCase::Ram, -2.2f, 20},
                      MovingHazardCase{"RamMidThrust", kRam, MovingHazardCase::Ram, -1.3f, 20},
                      MovingHazardCase{"RamLate", kRam, MovingHazardCase::Ram, -0.5f, 20},
                      MovingHazardCase{"GorkSeesLate", kGork, MovingHazardCase::Charge, 25.0f, 20},
                      MovingHazardCase{"GorkSeesEarly", kGork, MovingHazardCase::Charge, 34.0f, 20}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brv::testing

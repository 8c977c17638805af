// The knight's forecast: what its body meets down the lane under each plan, read off a few
// things laid in its way.
#include "core/Layers.h"
#include "dungeon/PathNetwork.h"
#include "engine/physics/Collider.h"
#include "knight/TriggerVolumes.h"
#include "run/FloorProbe.h"
#include "run/GestureEmitter.h"
#include "run/KnightForecast.h"
#include "support/GameFixture.h"
#include "support/TestPath.h"
#include "tutorial/TutorialManager.h"

#include <cmath>

namespace brv::testing {
namespace {

using End = Forecast::End;

struct Thing {
    float x, y, width, height, depth;
    bool lava = false;
};

struct PlanCase {
    ForecastPlan plan;
    End expected;
};

struct ForecastCase {
    const char* name;
    std::vector<Thing> things;  // 20 units ahead of the knight
    std::vector<PlanCase> plans;
};

class KnightForecastTest : public GameFixture, public ::testing::WithParamInterface<ForecastCase> {
protected:
    void Rebuild() {
        engine.reset();
        sounds.reset();
        game = BrevarionGame{};
        GameFixture::SetUp();
    }
    // The knight at full speed with the case's things laid 20 units ahead of it.
    std::vector<GameObject*> Start() {
        TutorialManager::SharedInstance->TutorialJumpAhead = true;
        Knight().StartClicked();
        Gestures().InitialInputTimer = 0.0f;
        Seconds(1.5);
        const float ahead = Knight().GetTransform().Position().z + 20.0f;
        // The things belong to the tile they stand on, as a visualization's parts do.
        PathTile* tile = nullptr;
        for (GameObject* o : GetScene().FindAllWithTag(PathTile::Tag))
            if (std::abs(o->transform.Position().z - ahead) <= 10.0f) tile = o->GetComponent<PathTile>();
        std::vector<GameObject*> laid;
        for (const Thing& t : GetParam().things) {
            GameObject* o = GetScene().CreateObject("Thing", &tile->Object());
            o->transform.SetPosition({t.x, t.y, ahead});
            o->SetLayer(t.lava ? Layers::Trigger : Layers::Hazard);
            Collider* c = o->AddComponent<Collider>();
            c->size = {t.width, t.height, t.depth};
            c->isTrigger = t.lava;
            c->Refresh();
            if (t.lava) o->AddComponent<LavaTrigger>();
            laid.push_back(o);
        }
        return laid;
    }
    void BeforeBuild() override {
        TestPath::Layout.clear();
        for (int z = 0; z < 12; ++z) TestPath::Layout.push_back({TileClassification::Straight, {0, z}});
        TestPath::AddFloorTemplate(engine->Templates());
        engine->Templates().Registry().Register("PathMaster",
                                                [](GameObject& o) -> Component* { return o.AddComponent<TestPath>(); });
    }
};

TEST_P(KnightForecastTest, SeesWhatEachPlanRunsInto) {
    const std::vector<GameObject*> laid = Start();
    ASSERT_EQ(Knight().CurrentRunSpeed, Knight().RunSpeed);
    ASSERT_EQ(laid.size(), GetParam().things.size());
    RandomGenerator random(1);
    RouteAhead routes(random);
    FloorProbe floors(GetScene());
    KnightForecast forecast(GetScene(), floors);
    forecast.Begin(KnightSnapshot::Of(Knight(), 0.0f, 1.0f), routes.Build(Knight(), *PathNetwork::SharedInstance, 8), 0.05f);
    for (const PlanCase& p : GetParam().plans) {
        const Forecast f = forecast.Run(p.plan, 2.0f, 0.08f);
        const std::string what = "lanes " + std::to_string(p.plan.laneSteps) + " move " +
                                 std::to_string(int(p.plan.vertical)) + " at " + std::to_string(p.plan.verticalAt);
        EXPECT_EQ(int(f.end), int(p.expected)) << what;
        if (p.expected == End::Collision || p.expected == End::Lava) {
            EXPECT_TRUE(std::find(laid.begin(), laid.end(), f.object) != laid.end()) << what;
            // About when the knight would get there at full speed.
            EXPECT_NEAR(f.time, 1.0f, 0.1f) << what;
        }
    }
}

// The same plans played in the game, as gestures.
class ForecastAgainstGame : public KnightForecastTest {};

TEST_P(ForecastAgainstGame, TheGameAgreesWhenThePlanIsPlayed) {
    for (const PlanCase& p : GetParam().plans) {
        Rebuild();
        Start();
        // The plan's gestures as keys, each on the frame its moment falls in.
        GestureEmitter keys;
        const double now = GetScene().Time().RealtimeSinceStartup();
        for (int i = 0; i < std::abs(p.plan.laneSteps); ++i)
            keys.Schedule(p.plan.laneSteps > 0 ? Gesture::Right : Gesture::Left, now + p.plan.laneAt + 0.1 * i);
        if (p.plan.vertical != VerticalMove::None)
            keys.Schedule(p.plan.vertical == VerticalMove::Jump ? Gesture::Up : Gesture::Down, now + p.plan.verticalAt);
        engine->inputHook = [&](double t, std::vector<InputEvent>& events) { keys.Emit(t, events); };
        Seconds(2.0);
        engine->inputHook = nullptr;
        EXPECT_EQ(Knight().IsDead(), p.expected != End::Clear)
            << "lanes " << p.plan.laneSteps << " move " << int(p.plan.vertical) << " at " << p.plan.verticalAt;
    }
}

const float kLane = 10.0f / 3.0f;
using VM = VerticalMove;

const ForecastCase kCrates{"CratesAcross",
                           {{0, 0.65f, 11.6f, 1.3f, 1.2f}},
                           {{{}, End::Collision},
                            {{0, 0, VM::Slide, 0.0f}, End::Collision},
                            {{1, 0, VM::None, 0}, End::Collision},
                            {{0, 0, VM::Jump, 0.5f}, End::Clear},
                            {{0, 0, VM::Jump, 0.0f}, End::Collision}}};  // lands short of them
const ForecastCase kBeam{"BeamOverhead",
                         {{0, 2.1f, 11.6f, 1.8f, 0.8f}},
                         {{{}, End::Collision}, {{0, 0, VM::Slide, 0.6f}, End::Clear}, {{0, 0, VM::Jump, 0.5f}, End::Clear}}};
const ForecastCase kHeaps{"LeftAndMiddleClosed",
                          {{-kLane, 1.6f, 3.0f, 3.2f, 1.6f}, {0, 1.6f, 3.0f, 3.2f, 1.6f}},
                          {{{}, End::Collision}, {{-1, 0, VM::None, 0}, End::Collision}, {{1, 0, VM::None, 0}, End::Clear}}};
// Lava at floor height burns only a knight that fell below the level, so here the forecast is
// the more careful of the two and the game is not asked.
const ForecastCase kLava{"LavaStrip",
                         {{0, 0.5f, 11.6f, 1.0f, 3.0f, true}},
                         {{{}, End::Lava}, {{0, 0, VM::Jump, 0.45f}, End::Clear}}};

auto CaseName = [](const auto& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Ways, KnightForecastTest, ::testing::Values(kCrates, kBeam, kHeaps, kLava), CaseName);
INSTANTIATE_TEST_SUITE_P(Ways, ForecastAgainstGame, ::testing::Values(kCrates, kBeam, kHeaps), CaseName);

}  // namespace
}  // namespace brv::testing

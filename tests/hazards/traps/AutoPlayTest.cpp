#include "TrapRig.h"

#include "hazards/traps/AutoPlay.h"
#include "hazards/traps/TrapSignals.h"
#include "knight/Character.h"

#include <nlohmann/json.hpp>

namespace brv::traptest {
namespace {

class StepCounter : public Component {
public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

class PlayCounter : public Component {
public:
    int plays = 0;
    const StepCounter* clock = nullptr;  // when given, the step the first signal came in
    int playedAfterSteps = -1;
    void OnMessage(std::string_view name, const MessageArg&) override {
        if (name != TrapSignals::Play) return;
        if (plays++ == 0 && clock) playedAfterSteps = clock->steps;
    }
};

const nlohmann::json kTile = {{"name", "TrapTile"},
                              {"components", {{{"type", "AutoPlay"}}}},
                              {"children", {{{"name", "Machine"}, {"components", {{{"type", "PlayCounter"}}}}}}}};

// The knight stands still beside the tile (its own update never runs here); the automatic start
// is stepped by hand at 50 steps a second.
class AutoPlayTest : public TrapRig {
protected:
    void SetUp() override {
        TrapRig::SetUp();
        library.Registry().Register<PlayCounter>("PlayCounter");
        GameObject* k = scene.CreateObject("Knight");
        scene.CreateObject("CharacterVisualization", scene.CreateObject("CharacterStage", k));
        knight = k->AddComponent<Character>();
        ASSERT_EQ(Character::SharedInstance, knight);
        tile = Spawn("Test/TrapTile", kTile);
        tile->transform.SetPosition({200, 0, 300});
        autoPlay = tile->GetComponent<AutoPlay>();
    }
    void KnightAt(float dx, float dz) {
        knight->GetTransform().SetPosition(tile->transform.Position() + glm::vec3(dx, 0, dz));
    }
    int Plays() const { return tile->FindChild("Machine")->GetComponent<PlayCounter>()->plays; }
    // Steps until the start signal went out; the seconds that took, or -1 within `limit`.
    float SecondsToPlay(float limit = 20.0f) {
        for (int i = 1; i <= int(limit / 0.02f); ++i) {
            autoPlay->Step(0.02f);
            if (Plays() > 0) return float(i) * 0.02f;
        }
        return -1.0f;
    }

    Character* knight = nullptr;
    GameObject* tile = nullptr;
    AutoPlay* autoPlay = nullptr;
};

struct Where {
    float dx, dz;
    bool starts;
};

TEST_F(AutoPlayTest, TheStartIsMeasuredAlongTheGroundAsTheSumOfTheAxisDistances) {
    const Where cases[] = {
        {60, 50, false},   // 78 in a straight line, 110 along the axes
        {70, -31, false},  // 76.5 in a straight line
        {50, 40, true},   {-60, -40, true}, {100, 0, true}, {0, -100, true}, {0, 100.5f, false},
    };
    for (const Where& w : cases) {
        autoPlay->OnSpawned();
        KnightAt(w.dx, w.dz);
        knight->GetTransform().Translate({0, 40, 0}, true);  // height does not count
        autoPlay->Step(0.02f);
        EXPECT_EQ(autoPlay->started, w.starts) << w.dx << ", " << w.dz;
    }
}

TEST_F(AutoPlayTest, ItWaitsTheKnightsRunTimeToTheTileLessItsOffsetAndStartsOnce) {
    KnightAt(30, -50);  // 80 along the axes: 4 s at 20 per second, less 1
    EXPECT_NEAR(SecondsToPlay(), 3.0f, 0.021f);
    EXPECT_NEAR(autoPlay->delay, 3.0f, 1e-4f);
    EXPECT_FALSE(autoPlay->isActive);
    for (int i = 0; i < 500; ++i) autoPlay->Step(0.02f);
    EXPECT_EQ(Plays(), 1);
    // Taken from the pool again, it waits for the knight afresh.
    Despawn(tile);
    ASSERT_EQ(Spawn("Test/TrapTile", kTile), tile);
    EXPECT_TRUE(autoPlay->isActive);
    EXPECT_FALSE(autoPlay->started);
    KnightAt(0, -200);
    for (int i = 0; i < 500; ++i) autoPlay->Step(0.02f);
    EXPECT_EQ(Plays(), 1);
}

TEST_F(AutoPlayTest, TheStartComesAfterTheSamePhysicsStepsAtAnyFrameRate) {
    // The trap must start at the same moment of the knight's run however fast frames come.
    StepCounter* counter = scene.CreateObject("Counter")->AddComponent<StepCounter>();
    for (float extra = 0.0f; extra < 0.8f; extra += 0.07f) {  // waits of 3 s and a little more
        std::vector<int> stepsToPlay;
        for (double frame : {1.0 / 30.0, 1.0 / 60.0, 1.0 / 144.0}) {
            Despawn(tile);
            ASSERT_EQ(Spawn("Test/TrapTile", kTile), tile);
            PlayCounter* machine = tile->FindChild("Machine")->GetComponent<PlayCounter>();
            machine->plays = 0;
            machine->clock = counter;
            KnightAt(30, -50 - extra);
            const int before = counter->steps;
            for (int i = 0; i < 1000 && Plays() == 0; ++i) Frame(frame);
            stepsToPlay.push_back(machine->playedAfterSteps - before);
        }
        EXPECT_EQ(stepsToPlay[0], stepsToPlay[1]) << extra;
        EXPECT_EQ(stepsToPlay[2], stepsToPlay[1]) << extra;
        EXPECT_NEAR(stepsToPlay[1] * 0.02, 3.0 + extra / 20.0, 0.041) << extra;
    }
}

struct Pace {
    const char* what;
    bool manaMad, rampaging;
    float seconds;
};

TEST_F(AutoPlayTest, TheWaitRunsFasterWithTheKnightsSpeedFactor) {
    knight->ManaSpeedFactor = 2.0f;
    knight->RampageSpeedFactor = 1.5f;
    const Pace cases[] = {
        {"plain", false, false, 3.0f},
        {"mana madness", true, false, 1.5f},
        {"rampage", false, true, 2.0f},
        {"madness beats rampage", true, true, 1.5f},
    };
    for (const Pace& c : cases) {
        Despawn(tile);
        ASSERT_EQ(Spawn("Test/TrapTile", kTile), tile);
        tile->FindChild("Machine")->GetComponent<PlayCounter>()->plays = 0;
        knight->ManaMad = c.manaMad;
        knight->Rampaging = c.rampaging;
        KnightAt(0, -80);
        EXPECT_NEAR(SecondsToPlay(), c.seconds, 0.021f) << c.what;
    }
}

TEST_F(AutoPlayTest, ADelayOffsetOfTheSceneDataShiftsTheStart) {
    std::string error;
    ASSERT_TRUE(autoPlay->Configure({{"DelayOffset", -2.5}}, &error)) << error;
    KnightAt(0, -80);
    EXPECT_NEAR(SecondsToPlay(), 1.5f, 0.021f);
}

}  // namespace
}  // namespace brv::traptest

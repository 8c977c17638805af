// The preparation behind the loading screen: weighted steps that the bar follows, and the
// game scene built by them.
#include "core/Log.h"
#include "engine/app/Engine.h"
#include "engine/scene/Scene.h"
#include "run/BrevarionGame.h"
#include "run/GameMaster.h"
#include "run/Loader.h"
#include "run/LoadSteps.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

// weights and reports run in parallel, so entry i of both describes step i. Reports are fractions
// of that step alone, while shown holds fractions of the whole load.
struct StepCase {
    const char* name;
    std::vector<float> weights;
    std::vector<std::vector<float>> reports;  // what each step reports as it goes
    std::vector<float> shown;                 // what the bar shows, in order
};

TEST(LoadStepsTest, TheBarFollowsEachStepsShareAndNeverGoesBack) {
    // In the weighted case the first step owns 3/4 of the bar, so its report of 0.5 shows 0.375
    // and its end 0.75; the second reports nothing and still brings the bar to 1 by finishing. In
    // the third case 0.6 of a half share shows 0.3, the later 0.2 would be 0.1 and is held back,
    // and the end of the step shows 0.5.
    const StepCase cases[] = {
        {"one step", {1}, {{0.5f}}, {0, 0.5f, 1}},
        {"weighted", {3, 1}, {{0.5f, 1}, {}}, {0, 0.375f, 0.75f, 1}},
        {"a report going back is not shown", {1, 1}, {{0.6f, 0.2f}, {0.5f}}, {0, 0.3f, 0.5f, 0.75f, 1}},
        {"a weightless step counts nothing", {0, 2}, {{1}, {0.5f}}, {0, 0.5f, 1}},
    };
    for (const StepCase& c : cases) {
        std::vector<LoadStep> steps;
        for (size_t i = 0; i < c.weights.size(); ++i)
            steps.push_back({"step", c.weights[i], [&c, i](const LoadStep::Progress& progress) {
                                 // i is captured by value because the steps run after the loop
                                 // that made them has ended. c outlives them, so a reference is
                                 // enough.
                                 for (float p : c.reports[i]) progress(p);
                                 return true;
                             }});
        std::vector<float> shown;
        // Only equal neighbours are merged, as when a step reports 1 and then finishes at the same
        // place. A bar that went back would still be recorded and fail the case.
        EXPECT_TRUE(RunLoadSteps(steps, [&](float s) {
            if (shown.empty() || s != shown.back()) shown.push_back(s);
        })) << c.name;
        ASSERT_EQ(shown.size(), c.shown.size()) << c.name;
        for (size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], c.shown[i], 1e-5f) << c.name << " #" << i;
    }
}

TEST(LoadStepsTest, AFailedStepStopsTheRest) {
    // The last step sets the flag and returns true in one expression, so the flag can only change
    // if that step was run.
    bool ranLast = false;
    std::string failed;
    const std::vector<LoadStep> steps = {{"sounds", 1, [](const LoadStep::Progress&) { return false; }},
                                         {"scene", 1, [&](const LoadStep::Progress&) { return ranLast = true; }}};
    // No bar callback is given here; the name of the failing step comes back through the last
    // argument.
    EXPECT_FALSE(RunLoadSteps(steps, {}, &failed));
    EXPECT_EQ(failed, "sounds");
    EXPECT_FALSE(ranLast);
}

// The engine runs on the null platform with the real templates and animations, but SetUp builds no
// game. Each test calls BuildWithLoader itself, so it can look at the scene during and after
// loading.
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrLevel(LogLevel::Error);
        EngineOptions options;
        options.fixedFrameTime = 1.0 / 60.0;
        engine = std::make_unique<Engine>(MakeNullPlatform(), options);
        std::string error;
        ASSERT_TRUE(engine->Templates().LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error)) << error;
        ASSERT_TRUE(engine->Templates().LoadClipFolder(std::string(BRV_DATA_DIR) + "/animations", &error)) << error;
    }
    // The level is set through a static call and outlives the fixture, so it is put back for the
    // tests that follow.
    void TearDown() override { Log::SetStderrLevel(LogLevel::Warning); }
    std::unique_ptr<Engine> engine;
    BrevarionGame game;
};

TEST_F(LoaderTest, TheGameSceneIsMadeBehindTheBarWhichIsGoneWhenItIsDone) {
    MemoryLogSink log;
    std::vector<float> seen;
    bool screenShownDuringSounds = false;
    const std::vector<LoadStep> before = {{"sounds", 3, [&](const LoadStep::Progress& progress) {
                                               screenShownDuringSounds = engine->GetScene().FindAny("Loader") != nullptr;
                                               // The bar is read right after each report, while the
                                               // step is still running. With three quarters of the
                                               // whole, a report of 0.25 must show as 0.1875. The
                                               // values are exact in binary, which lets the later
                                               // check compare them without a tolerance.
                                               for (float p : {0.25f, 0.5f, 1.0f}) {
                                                   progress(p);
                                                   if (GameObject* screen = engine->GetScene().FindAny("Loader"))
                                                       seen.push_back(screen->GetComponent<Loader>()->Progress());
                                               }
                                               return true;
                                           }}};
    std::string error;
    ASSERT_TRUE(game.BuildWithLoader(*engine, before, &error)) << error;
    EXPECT_TRUE(screenShownDuringSounds);
    // The sounds are three quarters of the whole; the scene is the rest.
    EXPECT_EQ(seen, (std::vector<float>{0.1875f, 0.375f, 0.75f}));
    EXPECT_EQ(engine->GetScene().FindAny("Loader"), nullptr);
    ASSERT_NE(GameMaster::SharedInstance, nullptr);
    const std::vector<std::string> order = {"Artificial Wait...", "Started Loading...", "Loading complete!"};
    // at moves on only when the next expected line turns up, so other log lines may lie between
    // them, but a missing or misplaced one leaves it short of the full count.
    size_t at = 0;
    for (const LogLine& line : log.Lines())
        if (at < order.size() && line.text == order[at]) ++at;
    EXPECT_EQ(at, order.size());
    engine->Frame();
    EXPECT_EQ(GameMaster::SharedInstance->CurrentGameMode, GameMode::Staging);
}

TEST_F(LoaderTest, AFailedStepLeavesNoLoadingScreenAndNoGame) {
    // The step writes its reason into the same string that BuildWithLoader gets for its error. The
    // check below therefore also shows that the step's own text is not overwritten on the way out.
    std::string error = "";
    const std::vector<LoadStep> before = {{"sounds", 1, [&](const LoadStep::Progress&) {
                                               error = "sound bank: broken";
                                               return false;
                                           }}};
    EXPECT_FALSE(game.BuildWithLoader(*engine, before, &error));
    EXPECT_EQ(error, "sound bank: broken");
    EXPECT_EQ(engine->GetScene().FindAny("Loader"), nullptr);
    EXPECT_EQ(engine->GetScene().FindAny("Game"), nullptr);
}

}  // namespace
}  // namespace brv

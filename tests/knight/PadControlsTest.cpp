// The knight steered by a game pad and by remapped keys, through the script's lines.
#include "engine/input/InputScript.h"
#include "knight/GameControls.h"
#include "support/GameFixture.h"
#include "support/TestPath.h"

namespace brv::testing {
namespace {

class PadControlsTest : public GameFixture {
protected:
    void BeforeBuild() override {
        TestPath::Layout.clear();
        for (int i = 0; i < 60; ++i) TestPath::Layout.push_back({TileClassification::Straight, {0, i}});
        TestPath::AddFloorTemplate(engine->Templates());
        engine->Templates().Registry().Register("PathMaster",
                                                [](GameObject& o) -> Component* { return o.AddComponent<TestPath>(); });
    }
    void StartRunningForPadTest() {
        Knight().StartClicked();
        Gestures().InitialInputTimer = 0.0f;
    }
    struct PadStepOutcome {
        Lane lane;
        bool jumped, slid;
    };
    // Plays one line, then watches the knight for 0.8 s.
    PadStepOutcome PlayPadTestLine(const std::string& line) {
        ScheduleInput(line);
        PadStepOutcome o{Knight().NewLane, false, false};
        for (int i = 0; i < 48; ++i) {
            Frames(1);
            o.jumped |= Knight().IsJumping();
            o.slid |= Knight().isSliding();
        }
        o.lane = Knight().NewLane;
        return o;
    }
};

TEST_F(PadControlsTest, PadLinesSteerTheKnightExactlyAsTheKeysDo) {
    struct Step {
        const char* keyLine;
        const char* padLine;
        Lane lane;
        bool jumped, slid;
    };
    // Each step is played with the key, then with the pad, and must end the same way; the
    // lanes chain, so every pair ends where the next begins.
    const Step steps[] = {
        {"key Left", "pad dpad_left", Lane::Left, false, false},
        {"key Right", "pad stick 1 0", Lane::Middle, false, false},
        {"key Up", "pad a", Lane::Middle, true, false},
        {"key Down", "pad b", Lane::Middle, false, true},
        {"key W", "pad stick 0 1", Lane::Middle, true, false},
        {"key S", "pad stick 0 -1", Lane::Middle, false, true},
        {"key D", "pad dpad_right", Lane::Right, false, false},
        {"key A", "pad stick -1 0", Lane::Middle, false, false},
    };
    StartRunningForPadTest();
    Seconds(0.5);
    Lane from = Lane::Middle;
    for (const Step& s : steps) {
        for (const char* line : {s.keyLine, s.padLine}) {
            // The stick must come back to the centre before it presses again.
            if (std::string(line).starts_with("pad stick")) ScheduleInput("pad stick 0 0"), Frames(2);
            const PadStepOutcome o = PlayPadTestLine(line);
            EXPECT_EQ(o.lane, s.lane) << line;
            EXPECT_EQ(o.jumped, s.jumped) << line;
            EXPECT_EQ(o.slid, s.slid) << line;
            // Back where the step began, so the pad's turn starts from the key's start.
            if (line == s.keyLine && s.lane != from)
                PlayPadTestLine(int(s.lane) < int(from) ? "key Right" : "key Left");
        }
        from = s.lane;
    }
    EXPECT_EQ(Knight().Mode, CharacterMode::Run);
}

TEST_F(PadControlsTest, ARemappedKeyMovesTheKnightAndTheOldKeyNoLonger) {
    ActionMap* controls = GameControls::Editable();
    ASSERT_NE(controls, nullptr);
    ASSERT_EQ(controls->Bind(GameControls::Left, 0, "J").result, ActionMap::BindResult::Bound);
    EXPECT_EQ(controls->Bind(GameControls::Left, 1, "D").usedBy, GameControls::Right);
    StartRunningForPadTest();
    Seconds(0.5);
    EXPECT_EQ(PlayPadTestLine("key Left").lane, Lane::Middle);
    EXPECT_EQ(PlayPadTestLine("key J").lane, Lane::Left);
    EXPECT_EQ(PlayPadTestLine("key A").lane, Lane::Left);  // its second key still works
    EXPECT_EQ(PlayPadTestLine("pad dpad_right").lane, Lane::Middle);
}

TEST_F(PadControlsTest, ThePadsStartPausesAndResumes) {
    StartRunningForPadTest();
    Seconds(0.5);
    ScheduleInput("pad start");
    Seconds(0.2);
    EXPECT_TRUE(Master().Paused);
    EXPECT_EQ(GetScene().Time().TimeScale(), 0.0f);
    ScheduleInput("pad start");
    ASSERT_TRUE(RunUntil([&] { return !Master().Paused; }, 5.0));  // after the resume count-down
}

}  // namespace
}  // namespace brv::testing

// The autopilot acts only through the input it hands the engine, and the same seed plays the
// same game every time.
#include "progression/ProgressManager.h"
#include "run/Autopilot.h"
#include "support/GameFixture.h"

#include <sstream>

namespace brv::testing {
namespace {

using Frames_ = std::vector<std::vector<InputEvent>>;

// What a game has come to when the play time is up. The defaulted comparison takes the floats
// exactly, with no tolerance, so two games are equal only if they ran identically.
struct Outcome {
    float distance = 0.0f;
    int tiles = 0, score = 0, runsEnded = 0, lane = 0, mode = 0, lifetimeDistance = 0;
    glm::vec3 position{0.0f};
    bool operator==(const Outcome&) const = default;
};

// Writes one line per event, led by its frame number, so the same gesture made a frame later
// counts as a difference. Frames without events leave no line.
std::string Describe(const Frames_& frames) {
    std::ostringstream out;
    for (size_t i = 0; i < frames.size(); ++i)
        for (const InputEvent& e : frames[i])
            out << i << ' ' << int(e.kind) << ' ' << e.key << ' ' << e.position.x << ' ' << e.position.y << '\n';
    return out.str();
}

class AutopilotGestures : public GameFixture {
protected:
    // A fresh game of the same seed.
    void Rebuild() {
        engine.reset();
        sounds.reset();
        game = BrevarionGame{};
        GameFixture::SetUp();
    }
    Outcome Play(double seconds, const std::function<void(size_t frame, double now, std::vector<InputEvent>&)>& hook) {
        size_t frame = 0;
        engine->inputHook = [&](double now, std::vector<InputEvent>& events) { hook(frame++, now, events); };
        Seconds(seconds);
        engine->inputHook = nullptr;
        Outcome o;
        o.distance = Knight().distanceTraveled;
        o.tiles = Knight().TilesEntered;
        o.score = Knight().Score;
        o.runsEnded = Master().RunsEnded;
        o.lane = int(Knight().CurrentLane);
        o.mode = int(Knight().Mode);
        o.position = Knight().GetTransform().Position();
        o.lifetimeDistance = ProgressManager::SharedInstance->ProgressStore.LifetimeDistance;
        return o;
    }
    // A clumsy player, so the run holds deaths and restarts too.
    static Autopilot::Options Clumsy() {
        Autopilot::Options o;
        o.seed = 4;
        o.skill = {0.3f, 0.25f};
        return o;
    }
};

// Plays three games from the same start: two with a new autopilot of the same seed, and one that
// replays the first recording. Equal outcomes of the first two show that the play repeats; the
// third shows that the recorded events alone account for it.
TEST_F(AutopilotGestures, TheSameSeedPlaysTheSameAndOnlyItsGesturesMatter) {
    constexpr double kSeconds = 105.0;
    auto piloted = [&](Frames_& record) {
        Autopilot pilot(GetScene(), Clumsy());
        return Play(kSeconds, [&](size_t, double now, std::vector<InputEvent>& events) {
            // Events already in the list are not the autopilot's. Only what Feed appends after
            // this count is recorded.
            const size_t before = events.size();
            pilot.Feed(now, events);
            // An entry is added even for a frame without gestures, so the index in the record
            // stays the frame number that the replay looks up.
            record.emplace_back(events.begin() + std::ptrdiff_t(before), events.end());
        });
    };
    Frames_ first, second;
    const Outcome a = piloted(first);
    // Without a death, the comparison would say nothing about restarts, so a game that had none
    // fails here.
    ASSERT_GE(a.runsEnded, 1) << "the clumsy player should have died at least once";
    ASSERT_GT(a.tiles, 0);
    Rebuild();
    const Outcome b = piloted(second);
    EXPECT_EQ(a, b);
    EXPECT_EQ(Describe(first), Describe(second));

    // The same events with no autopilot at all give the same game: it changed nothing else.
    Rebuild();
    // No Autopilot exists in this game; the hook hands over the recorded events at their old frame
    // numbers. The size check covers a frame beyond the end of the recording.
    const Outcome c = Play(kSeconds, [&](size_t frame, double, std::vector<InputEvent>& events) {
        if (frame < first.size()) events.insert(events.end(), first[frame].begin(), first[frame].end());
    });
    EXPECT_EQ(a, c);
}

TEST_F(AutopilotGestures, ItsEventsAreKeysAndTouchesOnly) {
    Autopilot::Options o = Clumsy();
    o.seed = 3;  // a session with no dialog to confirm, which takes the Return key on any device
    o.style = GestureEmitter::Style::Touch;
    Autopilot pilot(GetScene(), o);
    int touches = 0;
    Play(40.0, [&](size_t, double now, std::vector<InputEvent>& events) {
        const size_t before = events.size();
        pilot.Feed(now, events);
        for (size_t i = before; i < events.size(); ++i) {
            const InputEvent::Kind k = events[i].kind;
            EXPECT_TRUE(k == InputEvent::Kind::TouchDown || k == InputEvent::Kind::TouchMove ||
                        k == InputEvent::Kind::TouchUp) << int(k);
            ++touches;
        }
    });
    EXPECT_GT(touches, 0);
    EXPECT_GT(Knight().TilesEntered, 0);
}

}  // namespace
}  // namespace brv::testing

#pragma once
// A player made of code. Each frame it looks at the game as a sharp-eyed player would (the
// tiles ahead, the knight, what its body would meet on each lane at running, jumping and
// sliding height) and answers with gestures that enter the engine's input like a window's or a
// script's: it never moves the knight itself. It taps to start and to restart, turns at the
// corners, jumps, slides and changes lanes around what blocks the way, and takes loot when the
// lane that holds it is clear. Its skill is how late it acts and how often it fumbles; its
// fumbles come from a generator of its own, seeded from the run's seed.
#include "core/Random.h"
#include "run/AutopilotSkill.h"
#include "run/FloorProbe.h"
#include "run/GestureEmitter.h"
#include "run/KnightForecast.h"
#include "run/RouteAhead.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace brv {

class Character;
class GameMaster;
class InputManager;
class Scene;

class Autopilot {
public:
    struct Options {
        AutopilotSkill skill;
        uint64_t seed = 1;
        GestureEmitter::Style style = GestureEmitter::Style::Keys;
        bool restartAfterDeath = true;  // taps through the game over to the next run
    };
    struct Stats {
        int gestures = 0, taps = 0, turns = 0, jumps = 0, slides = 0, laneShifts = 0, lootShifts = 0;
        int misses = 0, late = 0, emergencies = 0;
    };

    Autopilot(Scene& scene, Options options);

    // The engine's input hook: looks, decides, and adds the gestures due this frame.
    void Feed(double now, std::vector<InputEvent>& events);

    // A stopped autopilot forgets what it was about to do.
    void SetPlaying(bool playing);
    bool Playing() const { return playing; }
    const Options& GetOptions() const { return options; }
    const Stats& GetStats() const { return stats; }
    nlohmann::json Status() const;
    // All it has in mind, so that a run saved and resumed in another session goes on played the
    // same: its stream, its plans and gestures due (counted from `now`), its choices at the
    // junctions ahead and its counts. Restore holds the state until the game runs again and
    // takes it up there, as the frame after the one it was saved on.
    nlohmann::json SaveState(double now) const;
    bool RestoreState(const nlohmann::json& saved, std::string* error);
    // Physics sweeps made so far (a measure of its cost).
    int SweepCount() const { return forecast.SweepCount(); }

private:
    struct Planned {
        Gesture gesture;
        double offset;  // seconds after the first
    };
    enum class Kind { Tap, Turn, Lanes, Vertical, Loot };
    // A window of time in which a jump or a slide clears what is ahead.
    struct Window {
        VerticalMove move = VerticalMove::None;
        int laneSteps = 0;
        double open = 0.0, close = 0.0;  // game time
        bool comfortable = false;
    };

    void Think(double now);
    void TakeUpRestored(double now);
    void ThinkRun(double now, Character& knight, InputManager& input);
    void Observe(const Character& knight, double gameNow);
    bool Decide(double now, Character& knight, const std::vector<RouteStep>& route);
    bool FindWindow(VerticalMove move, int laneSteps, float latest, double gameNow, Window& out);
    bool SeekLoot(double now, const Character& knight, const std::vector<RouteStep>& route);
    void Act(const std::vector<Planned>& gestures, double now, Kind kind, bool fallible = true);
    static Gesture LaneGesture(int steps) { return steps > 0 ? Gesture::Right : Gesture::Left; }

    Scene& scene;
    Options options;
    RandomGenerator random;
    GestureEmitter emitter;
    FloorProbe floors;
    RouteAhead routeAhead;
    KnightForecast forecast;
    Stats stats;
    bool playing = true;
    double busyUntil = 0.0;
    double waitingSince = -1.0;  // in the hold pose or dead, since
    double lastTap = -10.0;
    bool wasSliding = false;
    double slideStartedAt = 0.0;
    float airGravity = 1.0f;
    int lastRunTiles = 0;
    // Where a window was first seen to open, per move, for the hazard being approached.
    double windowOpen[3] = {-1.0, -1.0, -1.0};
    double windowSeenAt = -1.0;
    double lastFeed = -1.0;
    std::shared_ptr<const nlohmann::json> restored;  // waiting for the game to run
};

}  // namespace brv

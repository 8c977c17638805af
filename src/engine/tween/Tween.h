#pragma once
// One tween event of a scene object: drives its local position, rotation (Euler degrees),
// scale, or its mesh's colour along a path of target values in game time (or real time, for
// the interface). An object may carry several, told apart by `name`; TweenEvents starts them
// by that name.
//
// Values: `from` (optional, else the value when Play is called), then each point of `path`
// in order, with equal time per leg and one ease over the whole path. Relative tweens combine
// their values with the value at Play: positions add, rotations turn about the object's own
// axes, scales and colours multiply (so a relative `from` defaults to "as it was").
// Loops: `loops` extra cycles after the first (0 once, -1 forever); ping-pong cycles run the
// path backwards every other time. Rotations interpolate the Euler angles, so a turn of 360
// degrees is a full spin.
#include "engine/scene/Component.h"
#include "engine/tween/Easing.h"

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <vector>

namespace brv {

enum class TweenProperty : uint8_t { Position, Rotation, Scale, Color };
enum class TweenLoop : uint8_t { Restart, PingPong };
BRV_ENUM_NAMES(TweenProperty, "position", "rotation", "scale", "color");
BRV_ENUM_NAMES(TweenLoop, "restart", "pingPong");

// Where a tween stands, for run snapshots: restoring it resumes exactly.
struct TweenState {
    float elapsed = 0.0f;    // into the current cycle, seconds
    float delayLeft = 0.0f;
    int loopsDone = 0;       // cycles finished
    bool forward = true;     // ping-pong direction of the current cycle
    bool playing = false;    // started and not yet finished or stopped (paused counts)
    bool paused = false;
};

class Tween : public Component {
public:
    std::string name;
    TweenProperty property = TweenProperty::Position;
    // Values as vec4: xyz for position, rotation and scale; rgba for colour.
    std::optional<glm::vec4> from;
    std::vector<glm::vec4> path;
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    AuthoredCurve curve;  // for Ease::Curve
    int loops = 0;
    TweenLoop loopType = TweenLoop::Restart;
    bool relative = false;
    bool playOnStart = false;
    bool playOnSpawn = false;  // pooled objects: play afresh at every spawn
    bool realTime = false;     // runs on unscaled time, through game pauses
    bool physicsStep = false;  // advances in the physics step (what it moves can be hit), not per frame
    std::function<void()> onComplete;
    std::function<void()> onLoop;  // each time a cycle ends and another begins

    // Starts from the beginning, delay included; the value at start is taken now. Playing it
    // again while it plays rewinds it instead (keeping the value it started from).
    void Play();
    void Pause();
    void Resume();
    // Halts where it stands.
    void Stop();
    // Back to the start value with the delay restored; a playing tween plays on from there.
    void Reset();
    void ResetDelay() { delayLeft = delay; }
    bool IsPlaying() const { return playing && !paused; }
    bool IsPaused() const { return playing && paused; }
    // Fraction of the current cycle's time, 0..1.
    float Progress() const;

    TweenState CaptureState() const;
    // Puts the tween where `state` says and applies its value there. A tween that never
    // played takes its start value from the object as it is now.
    void RestoreState(const TweenState& state);

    // Moves the tween on by `seconds`, as Update does with the frame's step.
    void Advance(float seconds);
    // The value it would write after running `seconds` more (a paused one as if resumed now),
    // without moving it or calling back: what is about to happen, for those who look ahead.
    // A tween that never played has nothing to say.
    std::optional<glm::vec4> ValueAfter(float seconds) const;

    // Fields of the scene data; refuses unknown fields and bad values, leaving the tween as it was.
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnSpawned() override;
    void OnDespawned() override;

private:
    void CaptureBase();
    glm::vec4 CurrentValue() const;
    glm::vec4 ValueAt(float pathFraction) const;  // along the waypoints, may overshoot
    void ApplyAt(float cycleFraction, bool forwardCycle);
    void ApplyNow();
    void WriteValue(glm::vec4 value);
    glm::vec4* ColorTarget() const;

    float elapsed = 0.0f;
    float delayLeft = 0.0f;
    int loopsDone = 0;
    bool forward = true;
    bool playing = false;
    bool paused = false;

    bool hasBase = false;
    bool touched = false;  // played, stopped or restored before Start: playOnStart stands down
    bool warnedNoColor = false;
    uint32_t run = 0;      // bumped by every restart, so callbacks that restart are noticed
    glm::vec4 baseValue{0.0f};
    glm::quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<glm::vec4> points;  // the waypoints of this run, start included
};

}  // namespace brv

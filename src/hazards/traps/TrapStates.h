#pragma once
// What a trap keeps in the run snapshot: plain records, one per trap of a trap tile.
#include <variant>

namespace brv {

class Tween;

// Where a trap's tween stood.
struct TweenData {
    float percentage = 0.0f;  // of the current cycle, 0..1
    float runTime = 0.0f;     // seconds into the current cycle
    bool reverse = false;     // a ping-pong tween on its way back
    bool isRunning = false;   // started and not finished: paused, or still waiting its delay, counts
    bool isPaused = false;
    float delay = 0.0f;       // seconds of its start delay already waited, while it still waits

    void LoadTweenData(const Tween& tween);
    // Puts `tween` where this record says.
    void ApplyTo(Tween& tween) const;
};

struct TrapState {
    bool destroyed = false;
    bool tweening = false;
    TweenData tweenData;

    // With a tween: tweening, and its state captured. Without: nothing.
    void LoadTweenData(const Tween* tween);
};

struct PendulumState : TrapState {
    float initAngle = 0.0f;
    float elapsedTime = 0.0f;
};

struct PortcullisState : TrapState {
    bool falling = false;
    float moveTimer = 0.0f;
    float velocity = 0.0f;
    float localPosX = 0.0f;
    float localPosY = 0.0f;
    float localPosZ = 0.0f;
};

// One trap's record, whichever kind.
using TrapRecord = std::variant<TrapState, PendulumState, PortcullisState>;

inline const TrapState& BaseState(const TrapRecord& record) {
    return std::visit([](const auto& r) -> const TrapState& { return r; }, record);
}
inline TrapState& BaseState(TrapRecord& record) {
    return std::visit([](auto& r) -> TrapState& { return r; }, record);
}

}  // namespace brv

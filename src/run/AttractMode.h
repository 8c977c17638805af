#pragma once
// The attract mode of a window left alone: after a while idle in staging the autopilot plays
// demonstration runs, one after another, until a key, a click or a touch, which brings the
// game back to staging. Demonstration runs credit nothing to the player's record.
#include "run/Autopilot.h"

namespace brv {

class AttractMode {
public:
    static constexpr double kIdleSeconds = 20.0;

    AttractMode(Scene& scene, Autopilot::Options options, double idleSeconds = kIdleSeconds);
    ~AttractMode();
    AttractMode(const AttractMode&) = delete;
    AttractMode& operator=(const AttractMode&) = delete;

    // The engine's input hook, in place of the autopilot's.
    void Feed(double now, std::vector<InputEvent>& events);
    bool Demonstrating() const { return demo; }
    int DemonstrationsStarted() const { return started; }
    const Autopilot& Pilot() const { return autopilot; }

private:
    void Start();
    void Stop();

    Scene& scene;
    Autopilot autopilot;
    double idleSeconds;
    double idleSince = -1.0;
    bool demo = false;
    int started = 0;
};

}  // namespace brv

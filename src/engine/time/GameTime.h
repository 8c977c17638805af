#pragma once
// The clocks of the frame loop. Game time advances by the real step (capped at
// MaximumDeltaTime) times TimeScale; a time scale of 0 stops it, and with it the fixed steps
// and the game-time waits. Real time always runs.
#include <cstdint>

namespace brv {

class GameTime {
public:
    // Step of the frame, or of the physics step while fixed steps run.
    float DeltaTime() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime; }
    float FixedDeltaTime() const { return fixedDeltaTime; }
    float Time() const { return float(gameTime); }       // game seconds since start-up
    double PreciseTime() const { return gameTime; }
    double RealtimeSinceStartup() const { return realTime; }
    int64_t FrameCount() const { return frameCount; }
    float TimeScale() const { return timeScale; }
    float MaximumDeltaTime() const { return maximumDeltaTime; }
    int TargetFrameRate() const { return targetFrameRate; }
    bool InFixedStep() const { return inFixedStep; }
    // Game time not yet taken by a fixed step.
    float FixedAccumulator() const { return accumulator; }

    void SetTimeScale(float value) { timeScale = value < 0 ? 0 : value; }
    void SetFixedDeltaTime(float value) { fixedDeltaTime = value > 0.0001f ? value : 0.0001f; }
    void SetMaximumDeltaTime(float value) { maximumDeltaTime = value; }
    void SetTargetFrameRate(int value) { targetFrameRate = value; }
    // A resumed run goes on on the clock it left: its game time and the part of a fixed step
    // it had waited, so its steps fall on the same frames.
    void RestoreClock(double gameSeconds, float fixedAccumulator) {
        gameTime = gameSeconds;
        accumulator = fixedAccumulator < 0 ? 0 : fixedAccumulator;
    }

    // Frame loop only: begin a frame that took `realSeconds`; returns the number of fixed
    // steps due in it.
    int BeginFrame(double realSeconds);
    void BeginFixedStep();
    void EndFixedStep();

private:
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    double gameTime = 0.0;
    double realTime = 0.0;
    float accumulator = 0.0f;
    int64_t frameCount = 0;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

}  // namespace brv

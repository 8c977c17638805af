#pragma once
// Keeps what the engine receives, frame by frame, on top of the session's starting facts.
// The engine calls RecordFrame; the executable marks the runs and writes the replay out.
#include "engine/input/Replay.h"
#include "engine/platform/Platform.h"

namespace brv {

class ReplayRecorder {
public:
    // `start` holds the seed, the clock, the options and the files; its events, runs and end
    // are ignored. Without a fixed frame time every frame's time is kept.
    explicit ReplayRecorder(Replay start);

    bool KeepsFrameTimes() const { return !replay.frameTime; }
    // What the engine received in `frame` (frames count from 1), with the time it stepped.
    void RecordFrame(int64_t frame, double frameSeconds, const PlatformEvents& events);
    // A run had begun by the end of `frame`; the game's generator stood at `random`.
    void MarkRun(int64_t frame, const RandomGenerator::State& random);
    int RunsMarked() const { return int(replay.runs.size()); }

    // The session so far: everything recorded, ending with the last recorded frame.
    const Replay& Session() const { return replay; }

private:
    Replay replay;
};

}  // namespace brv

#pragma once
// Plays a recorded session back into the engine: each frame's recorded time step and the
// events received in it, in place of the platform's. The executable compares every run's
// start with the recording, so a replay that went its own way says so.
#include "engine/input/Replay.h"
#include "engine/platform/Platform.h"

#include <string>

namespace brv {

class ReplayPlayer {
public:
    explicit ReplayPlayer(Replay recorded);

    const Replay& Recorded() const { return replay; }
    double FrameSeconds(int64_t frame) const { return replay.FrameSeconds(frame); }
    // Puts the recorded input and focus changes of `frame` into `events` (dropping what the
    // platform gathered there, except a request to quit). Frames are taken in order.
    void Take(int64_t frame, PlatformEvents& events);
    // The recorded session is over once `frame` is its last.
    bool Finished(int64_t frame) const { return frame >= replay.endFrame; }

    // A run began by the end of `frame` with the generator at `random`. False, with `why`,
    // when the recording had no such run there: from then on the replay is not the session.
    bool CheckRun(int64_t frame, const RandomGenerator::State& random, std::string* why);
    // At the end of the replay, false (with `why`) when a recorded run up to `lastFrame`
    // never began.
    bool CheckEnd(int64_t lastFrame, std::string* why) const;
    // Frame at which recorded run `number` (from 1) began; 0 when there is none.
    int64_t RunStartFrame(int number) const;

private:
    Replay replay;
    size_t nextEvent = 0;
    size_t runsSeen = 0;
};

}  // namespace brv

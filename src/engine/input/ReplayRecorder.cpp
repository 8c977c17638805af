/*
 * Builds a recording by appending to the starting facts it was given, once their old events, runs
 * and times are dropped. The last recorded frame doubles as the guard that lets frame numbers only
 * grow, which keeps the events in frame order.
 */
#include "engine/input/ReplayRecorder.h"

namespace brv {

ReplayRecorder::ReplayRecorder(Replay start) : replay(std::move(start)) {
    replay.events.clear();
    replay.runs.clear();
    replay.frameMicros.clear();
    replay.endFrame = 0;
}

void ReplayRecorder::RecordFrame(int64_t frame, double frameSeconds, const PlatformEvents& events) {
    if (frame <= replay.endFrame) return;  // each frame once
    if (KeepsFrameTimes()) {
        // Frames the engine never stepped (none should be missing) count as a 60th.
        while (int64_t(replay.frameMicros.size()) + 1 < frame) replay.frameMicros.push_back(16667);
        // With four times stored and frame 7 arriving, fillers stand in for 5 and 6, so frame 7
        // lands at index 6.
        replay.frameMicros.push_back(Replay::ToMicros(frameSeconds));
    }
    replay.endFrame = frame;
    if (events.focusLost) replay.events.push_back({frame, ReplayEvent::Type::FocusLost, {}});
    if (events.focusGained) replay.events.push_back({frame, ReplayEvent::Type::FocusGained, {}});
    for (const InputEvent& e : events.input) replay.events.push_back({frame, ReplayEvent::Type::Input, e});
}

void ReplayRecorder::MarkRun(int64_t frame, const RandomGenerator::State& random) {
    replay.runs.push_back({frame, random});
}

}  // namespace brv

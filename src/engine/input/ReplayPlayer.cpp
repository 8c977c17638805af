/*
 * Feeds a recording back through two cursors that only move forward: one over the events, moved on
 * by each frame taken, and one over the run marks, moved on by each run check. Both count on the
 * recording's lists being in frame order, so frames and run starts have to be presented in order
 * too. The check at the end compares how many runs were seen with how many the recording had due
 * by then.
 */
#include "engine/input/ReplayPlayer.h"

namespace brv {
namespace {
bool SameState(const RandomGenerator::State& a, const RandomGenerator::State& b) {
    for (int i = 0; i < 4; ++i)
        if (a.s[i] != b.s[i]) return false;
    return true;
}
}  // namespace

ReplayPlayer::ReplayPlayer(Replay recorded) : replay(std::move(recorded)) {}

void ReplayPlayer::Take(int64_t frame, PlatformEvents& events) {
    events.input.clear();
    events.focusLost = events.focusGained = false;
    while (nextEvent < replay.events.size() && replay.events[nextEvent].frame < frame) ++nextEvent;
    // Stops at the first event of a later frame and keeps it for a later call: with events at
    // frames 3, 3 and 5, Take(3) delivers two and leaves the cursor on the third.
    for (; nextEvent < replay.events.size() && replay.events[nextEvent].frame == frame; ++nextEvent) {
        const ReplayEvent& e = replay.events[nextEvent];
        switch (e.type) {
            case ReplayEvent::Type::Input: events.input.push_back(e.input); break;
            case ReplayEvent::Type::FocusLost: events.focusLost = true; break;
            case ReplayEvent::Type::FocusGained: events.focusGained = true; break;
        }
    }
}

bool ReplayPlayer::CheckRun(int64_t frame, const RandomGenerator::State& random, std::string* why) {
    // The mark is used up even when the check fails, so the next run is held against the next
    // mark.
    const size_t index = runsSeen++;
    const int number = int(index + 1);
    if (index >= replay.runs.size()) {
        if (why) *why = "run " + std::to_string(number) + " began at frame " + std::to_string(frame) +
                        "; the recording has only " + std::to_string(replay.runs.size());
        return false;
    }
    const ReplayRunMark& mark = replay.runs[index];
    if (mark.frame != frame) {
        if (why) *why = "run " + std::to_string(number) + " began at frame " + std::to_string(frame) +
                        "; in the recording at frame " + std::to_string(mark.frame);
        return false;
    }
    if (!SameState(mark.random, random)) {
        if (why) *why = "run " + std::to_string(number) + " began at frame " + std::to_string(frame) +
                        " with the game's generator elsewhere than in the recording";
        return false;
    }
    return true;
}

bool ReplayPlayer::CheckEnd(int64_t lastFrame, std::string* why) const {
    size_t due = 0;
    while (due < replay.runs.size() && replay.runs[due].frame <= lastFrame) ++due;
    // With runs at frames 10, 200 and 900 and lastFrame 500, two are due; if one was seen, run 2
    // is reported.
    if (runsSeen >= due) return true;
    if (why) *why = "the recording's run " + std::to_string(runsSeen + 1) + " (frame " +
                    std::to_string(replay.runs[runsSeen].frame) + ") never began";
    return false;
}

int64_t ReplayPlayer::RunStartFrame(int number) const {
    if (number < 1 || size_t(number) > replay.runs.size()) return 0;
    return replay.runs[size_t(number - 1)].frame;
}

}  // namespace brv

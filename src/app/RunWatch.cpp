/*
 * Compares the shared GameMaster with the state kept from the previous call, so each change is
 * reported once.
 */
#include "app/RunWatch.h"

#include "run/GameMaster.h"

namespace brv {

RunWatch::Change RunWatch::AfterFrame() {
    Change change;
    const GameMaster* gm = GameMaster::SharedInstance;
    const bool nowRunning = gm && gm->CurrentGameMode == GameMode::Running;
    change.began = nowRunning && !running;
    running = nowRunning;
    // Without a GameMaster the count stays, and no end is reported.
    const int endedNow = gm ? gm->RunsEnded : ended;
    change.ended = endedNow > ended;
    ended = endedNow;
    return change;
}

}  // namespace brv

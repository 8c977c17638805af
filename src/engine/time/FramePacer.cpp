/*
 * Turns a frame budget into a sleep time by moving a remembered deadline forward one budget per
 * call.
 */
#include "engine/time/FramePacer.h"

namespace brv {

double FramePacer::WaitAfter(double frameStart, double now, double budget) {
    if (budget <= 0.0) return 0.0;
    // A first call or a changed budget starts the schedule afresh from this frame's start.
    if (budget != lastBudget || deadline <= 0.0) deadline = frameStart;
    lastBudget = budget;
    deadline += budget;
    if (now > deadline + budget) {
        deadline = now;
        return 0.0;
    }
    return now < deadline ? deadline - now : 0.0;
}

}  // namespace brv

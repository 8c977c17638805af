#pragma once
// Holds a frame rate without vsync. Frames keep to a schedule rather than to a gap after each
// one: a slow frame is made up by the faster ones after it, and the sleep's own overshoot does
// not add up (a fixed gap after every frame gave 59.5 fps however fast the frames were). A stall
// of more than a frame is not made up: the schedule starts again from then.
namespace brv {

class FramePacer {
public:
    // `frameStart` and `now` in seconds on one clock; the answer is how long to sleep.
    double WaitAfter(double frameStart, double now, double budget);

private:
    double deadline = 0.0, lastBudget = 0.0;
};

}  // namespace brv

#pragma once
// Scripted input for headless runs and tests: a small text file of timed events.
//
//   # comment                         times are seconds since start-up (the frame clock:
//                                     fixed frames in headless runs, so runs repeat exactly)
//   0.5   tap    640 360              touch down and up 0.05 s later at (x, y) pixels
//   1.0   drag   640 360 900 360 0.1  touch down at the first point, move to the second over
//                                     the duration (default 0.1 s), up there
//   1.0   swipe  left                 a quick 150-pixel touch swipe from the screen's middle
//                                     (left, right, up or down; optional start x y)
//   1.0   click  640 360              left mouse button down and up 0.05 s later
//   1.0   mousedrag 640 360 900 360 0.1
//   2.0   key    Space                key press and release 0.05 s later
//   2.0   keydown Left   /   2.1 keyup Left
//   2.0   pad    dpad_left           a pad button pressed and let go 0.05 s later (a, b, x, y,
//                                     back, start, left_shoulder, right_shoulder, dpad_up ...);
//                                     "pad hold a" / "pad release a" hold and let go
//   2.0   pad    stick 0 -1           the left stick moved to x y (right and up above 0); past
//                                     its dead zone it presses a direction once (PadInput.h)
//   3.0   press  Menu/Panel/Play      click the centre of the shown widget with that name path
//                                     (the run fails, naming this line, when it is not shown)
//
// Positions are pixels from the bottom left of the screen.
#include "engine/input/InputState.h"

#include <optional>
#include <string>
#include <vector>

namespace brv {

struct TimedInputEvent {
    double time = 0.0;
    InputEvent event;
};

class InputScript {
public:
    // A script file larger than these is refused rather than taken in.
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr size_t kMaxEvents = 100'000;

    // nullopt with `error` naming the line when the text does not parse or names a key the
    // engine does not know. Any length (generated scripts run as long as the session).
    static std::optional<InputScript> Parse(const std::string& text, std::string* error);
    // As Parse, the error naming the file and the line; refuses a file over kMaxBytes unread
    // and one of more than kMaxEvents events.
    static std::optional<InputScript> Load(const std::string& path, std::string* error);

    // Events due by `now` that were not handed out yet, in time order.
    std::vector<InputEvent> Take(double now);
    bool Finished() const { return next >= events.size(); }
    const std::vector<TimedInputEvent>& Events() const { return events; }
    // The file it was loaded from (empty for a parsed text), for errors found while it plays.
    const std::string& SourceName() const { return sourceName; }

private:
    static std::optional<InputScript> ParseFrom(const std::string& text, const std::string& source, size_t maxEvents,
                                                std::string* error);

    std::string sourceName;
    std::vector<TimedInputEvent> events;
    size_t next = 0;
};

}  // namespace brv

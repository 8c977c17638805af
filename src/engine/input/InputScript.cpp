/*
 * Turns a text of timed commands into a list of input events and hands them out as a clock
 * advances. Parse and Load both end in ParseFrom, which reads line by line, expands a command into
 * one or more timed events and gives up at the first fault with a message naming the line. The
 * finished list is sorted by time, and Take depends on that order: it moves the `next` index
 * forward and stops at the first event not yet due. One PadStick lives through a whole parse, so a
 * stick line's events depend on the stick lines above it.
 */
#include "engine/input/InputScript.h"

#include "engine/input/KeyNames.h"
#include "engine/input/PadInput.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace brv {
namespace {
constexpr double kPressLength = 0.05;
constexpr int kDragSteps = 6;

// Whatever is not passed keeps the InputEvent defaults: button 0 makes clicks and mouse drags use
// the left button, and finger 0 carries the scripted touches.
InputEvent Make(InputEvent::Kind kind, glm::vec2 position = {}, std::string key = {}) {
    InputEvent e;
    e.kind = kind;
    e.position = position;
    e.key = std::move(key);
    return e;
}
}  // namespace

std::optional<InputScript> InputScript::Parse(const std::string& text, std::string* error) {
    // SIZE_MAX means the event count check never trips, and the empty source leaves the file name
    // out of messages.
    return ParseFrom(text, {}, SIZE_MAX, error);
}

std::optional<InputScript> InputScript::ParseFrom(const std::string& text, const std::string& source, size_t maxEvents,
                                                  std::string* error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    PadStick stick;  // the stick's lines are read in the order they are written
    // Returns nullopt so that a caller can report and leave in one statement; the events gathered
    // so far are dropped with the script.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = "input script " + (source.empty() ? std::string() : source + " ") + "line " +
                     std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        const size_t hash = line.find('#');
        // Comments are cut before anything else is read, so a '#' cannot be part of a widget path
        // either.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        double t = 0;
        std::string command;
        if (!(words >> t)) {
            std::string rest;
            // The first stream has already failed, so a fresh one over the same line tells a blank
            // line from one that starts with something other than a number.
            if (std::istringstream(line) >> rest) return fail("expected a time in seconds");
            continue;  // blank
        }
        if (t < 0) return fail("negative time");
        if (!(words >> command)) return fail("missing command");
        // Events are appended in the order written, which may run ahead of later lines: a tap at
        // 0.5 adds its up at 0.55 at once. The sort at the end puts them right.
        auto add = [&](double at, InputEvent e) { script.events.push_back({at, std::move(e)}); };
        if (command == "tap" || command == "click") {
            glm::vec2 p;
            if (!(words >> p.x >> p.y)) return fail(command + " needs x y");
            const bool touch = command == "tap";
            add(t, Make(touch ? InputEvent::Kind::TouchDown : InputEvent::Kind::MouseDown, p));
            add(t + kPressLength, Make(touch ? InputEvent::Kind::TouchUp : InputEvent::Kind::MouseUp, p));
        } else if (command == "drag" || command == "mousedrag") {
            glm::vec2 a, b;
            double duration = 0.1;
            if (!(words >> a.x >> a.y >> b.x >> b.y)) return fail(command + " needs x1 y1 x2 y2 [seconds]");
            words >> duration;
            // The duration is optional: with nothing left on the line it stays 0.1. Zero and
            // negative values fall back to 0.1 too, and the negated test would also catch a NaN.
            if (!(duration > 0)) duration = 0.1;
            const bool touch = command == "drag";
            add(t, Make(touch ? InputEvent::Kind::TouchDown : InputEvent::Kind::MouseDown, a));
            for (int i = 1; i <= kDragSteps; ++i) {
                // f runs from 1/6 to exactly 1. Dragging from x 640 to 900 at 1.0 s over 0.1 s
                // gives, at i = 3, f = 0.5: a move to x 770 at 1.05 s.
                const float f = float(i) / kDragSteps;
                add(t + duration * f, Make(touch ? InputEvent::Kind::TouchMove : InputEvent::Kind::MouseMove,
                                           a + (b - a) * f));
            }
            // The last move falls at exactly t + duration, so the small extra puts the up strictly
            // after it.
            add(t + duration + 1e-6, Make(touch ? InputEvent::Kind::TouchUp : InputEvent::Kind::MouseUp, b));
        } else if (command == "wheel") {
            glm::vec2 p;
            int notches = 0;
            if (!(words >> p.x >> p.y >> notches) || notches == 0)
                return fail("wheel needs x y and the notches (up above 0, down below)");
            InputEvent e = Make(InputEvent::Kind::MouseWheel, p);
            // A wheel event has no button, so the field carries the signed notches instead.
            e.button = notches;
            add(t, std::move(e));
        } else if (command == "swipe") {
            std::string direction;
            if (!(words >> direction)) return fail("swipe needs a direction: left, right, up or down");
            glm::vec2 from(640.0f, 360.0f);
            // Both numbers are optional. With none the swipe starts at 640 360; with x alone, y
            // stays 360.
            words >> from.x >> from.y;
            glm::vec2 delta;
            if (direction == "left") delta = {-150.0f, 0.0f};
            else if (direction == "right") delta = {150.0f, 0.0f};
            else if (direction == "up") delta = {0.0f, 150.0f};
            else if (direction == "down") delta = {0.0f, -150.0f};
            else return fail("swipe direction must be left, right, up or down");
            constexpr double kSwipe = 0.08;
            add(t, Make(InputEvent::Kind::TouchDown, from));
            for (int i = 1; i <= kDragSteps; ++i) {
                const float f = float(i) / kDragSteps;
                add(t + kSwipe * f, Make(InputEvent::Kind::TouchMove, from + delta * f));
            }
            add(t + kSwipe + 1e-6, Make(InputEvent::Kind::TouchUp, from + delta));
        } else if (command == "key" || command == "keydown" || command == "keyup") {
            std::string key;
            if (!(words >> key)) return fail(command + " needs a key name");
            if (!IsKeyName(key)) {
                const std::string meant = KeyNameIgnoringCase(key);
                return fail("unknown key '" + key + "'" + (meant.empty() ? " (see the README for key names)"
                                                                          : " (the key is called '" + meant + "')"));
            }
            // "key" passes the first two tests and gives a down and an up; "keydown" gives the
            // down alone and "keyup" the up alone.
            if (command != "keyup") add(t, Make(InputEvent::Kind::KeyDown, {}, key));
            if (command == "key") add(t + kPressLength, Make(InputEvent::Kind::KeyUp, {}, key));
            if (command == "keyup") add(t, Make(InputEvent::Kind::KeyUp, {}, key));
        } else if (command == "pad") {
            std::string what;
            if (!(words >> what)) return fail("pad needs a button (a, b, start, dpad_left ...) or 'stick x y'");
            if (what == "stick") {
                float x = 0, y = 0;
                if (!(words >> x >> y) || std::fabs(x) > 1.0f || std::fabs(y) > 1.0f)
                    return fail("pad stick needs x y, each from -1 to 1 (right and up above 0)");
                // A move can give no event, one, or two at the same time t: turning from down to
                // right gives the up of the old direction, then the down of the new one.
                for (InputEvent& e : stick.Move(x, y)) add(t, std::move(e));
            } else {
                // "pad a" presses and lets go; "pad hold a" / "pad release a" hold it.
                const bool hold = what == "hold", release = what == "release";
                // `hold` and `release` are worked out before this read, because it overwrites
                // `what` with the button's name.
                if ((hold || release) && !(words >> what)) return fail("pad " + std::string(hold ? "hold" : "release") +
                                                                       " needs a button");
                const std::optional<std::string> key = PadKeyFromScriptName(what);
                // The lookup knows the stick's directions as well; they are refused here, since
                // only "pad stick" lines may press them.
                if (!key || !IsPadButtonName(*key))
                    return fail("unknown pad button '" + what + "' (a, b, x, y, back, start, left_shoulder, "
                                "right_shoulder, dpad_up, dpad_down, dpad_left, dpad_right)");
                if (!release) add(t, Make(InputEvent::Kind::KeyDown, {}, *key));
                // A plain press lets go 0.05 s after t, while "pad release" lets go at t itself.
                if (!hold) add(t + (release ? 0.0 : kPressLength), Make(InputEvent::Kind::KeyUp, {}, *key));
            }
        } else if (command == "press") {
            // A click on an interface widget by its name path, found when the time comes.
            InputEvent e = Make(InputEvent::Kind::Press);
            // The rest of the line: names in a path may hold spaces ("Table/aa01 Weapon/Buy").
            std::getline(words, e.key);
            e.key.erase(0, e.key.find_first_not_of(" \t"));
            // On an all-blank rest the search gives npos, and npos + 1 wraps to 0, so the erase is
            // still valid and leaves the key empty. The '\r' goes so that files with CRLF line
            // ends give the same path.
            e.key.erase(e.key.find_last_not_of(" \t\r") + 1);
            if (e.key.empty()) return fail("press needs a widget path, e.g. Menu/Panel/PlayButton");
            e.scriptLine = lineNumber;
            add(t, std::move(e));
        } else {
            return fail("unknown command '" + command + "'");
        }
        std::string extra;
        // An optional number that was absent leaves the stream failed, and a failed stream reads
        // nothing more. Clearing it first lets a leftover word be seen and refused.
        if (words.clear(), words >> extra) return fail("unexpected '" + extra + "'");
        // Checked once a line is done, so the list can pass the limit by one line's events, at
        // most the 8 of a drag or swipe, before the script is refused.
        if (script.events.size() > maxEvents)
            return fail("more than " + std::to_string(maxEvents) + " events; a script this long is a mistake");
    }
    // The sort must be stable: events with equal times keep their written order, so a stick's key
    // up stays ahead of the key down that replaces it.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const TimedInputEvent& a, const TimedInputEvent& b) { return a.time < b.time; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read input script " + path;
        return std::nullopt;
    }
    // Read one byte past the limit, so a huge file (or an endless one) is never taken in whole.
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    // A file shorter than the buffer sets the stream's fail and end flags, which is the normal
    // case here. Only bad() means that reading itself went wrong.
    if (in.bad()) {
        if (error) *error = "cannot read input script " + path;
        return std::nullopt;
    }
    if (text.size() > kMaxBytes) {
        if (error) *error = "input script " + path + " is larger than " + std::to_string(kMaxBytes >> 20) +
                            " MB; a script is a short text of timed events";
        return std::nullopt;
    }
    auto script = ParseFrom(text, path, kMaxEvents, error);
    if (script) script->sourceName = path;
    return script;
}

// Each event is handed out once, since `next` never goes back; an earlier `now` simply gives
// nothing. The 1e-9 lets a clock summed from frame times fall a rounding error short and still
// release the event on its frame.
std::vector<InputEvent> InputScript::Take(double now) {
    std::vector<InputEvent> due;
    while (next < events.size() && events[next].time <= now + 1e-9) due.push_back(events[next++].event);
    return due;
}

}  // namespace brv

/*
 * Writes a recorded session as text and reads it back, checking it strictly on the way in. The
 * text has a format line, header lines (seed, frame time, screen, options, files), then a body of
 * frame times, events and run marks in frame order, and an "end" line. Parser::Run feeds each line
 * to Header first and to Body if Header does not know it, and Finish checks what can only be
 * judged once all lines are read. ToText must keep to the order and escaping the Parser demands,
 * so a change to one side needs the same change in the other.
 */
#include "engine/input/Replay.h"

#include "engine/io/Base64.h"
#include "core/FloatText.h"
#include "engine/io/DataFolder.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <type_traits>

#include <fcntl.h>
#include <unistd.h>

namespace brv {
namespace {

// Upper bound for the frame numbers accepted from a file.
constexpr int64_t kMaxFrames = int64_t(1) << 40;

// One write may take only part of the bytes, so the loop goes on with the rest. A call interrupted
// by a signal is tried again; a result of 0 counts as failure, so the loop cannot spin without
// progress.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}
// Frame times written on one "dt" line before a new line starts.
constexpr size_t kDtPerLine = 30;

struct KindName {
    InputEvent::Kind kind;
    const char* name;
};
// Used in both directions, by KindToName when writing and by Parser::Event when reading. Press has
// no row: it would be written as "?", which the parser refuses as an unknown event.
constexpr KindName kKinds[] = {
    {InputEvent::Kind::KeyDown, "keydown"},     {InputEvent::Kind::KeyUp, "keyup"},
    {InputEvent::Kind::MouseDown, "mousedown"}, {InputEvent::Kind::MouseUp, "mouseup"},
    {InputEvent::Kind::MouseMove, "mousemove"}, {InputEvent::Kind::TouchDown, "touchdown"},
    {InputEvent::Kind::TouchMove, "touchmove"}, {InputEvent::Kind::TouchUp, "touchup"},
    {InputEvent::Kind::MouseWheel, "mousewheel"},
};

const char* KindToName(InputEvent::Kind kind) {
    for (const KindName& k : kKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

bool IsKey(InputEvent::Kind k) { return k == InputEvent::Kind::KeyDown || k == InputEvent::Kind::KeyUp; }
bool IsTouch(InputEvent::Kind k) {
    return k == InputEvent::Kind::TouchDown || k == InputEvent::Kind::TouchMove || k == InputEvent::Kind::TouchUp;
}

// ---- writing

template <class T>
std::string Number(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        return ShortestText(value);
    } else {
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return ec == std::errc() ? std::string(buffer, end) : std::string("0");
    }
}

// Keeps a text a single word on its line: blanks, control bytes, bytes outside ASCII, '%' and '#'
// become '%' and two hex digits, so "A b" is written as "A%20b". Unescape is the reverse.
std::string Escape(std::string_view text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b >= 0x7F || c == '%' || c == '#') {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    return out.empty() ? "%00" : out;  // "%00" alone stands for the empty text
}

std::string Hex32(uint32_t v) {
    char buffer[9];
    std::snprintf(buffer, sizeof buffer, "%08x", v);
    return buffer;
}

std::string EventLine(const ReplayEvent& e) {
    std::string line = Number(e.frame) + ' ';
    if (e.type == ReplayEvent::Type::FocusLost) return line + "pause";
    if (e.type == ReplayEvent::Type::FocusGained) return line + "resume";
    const InputEvent& in = e.input;
    line += KindToName(in.kind);
    if (IsKey(in.kind)) return line + ' ' + Escape(in.key);
    // Touches write their finger and the other kinds their button, which for the wheel is its
    // notches. A mouse move has neither and writes its position alone.
    if (IsTouch(in.kind)) line += ' ' + Number(in.fingerId);
    else if (in.kind != InputEvent::Kind::MouseMove) line += ' ' + Number(in.button);
    return line + ' ' + Number(in.position.x) + ' ' + Number(in.position.y);
}

// ---- reading

std::vector<std::string_view> Words(std::string_view line) {
    // The words are views into the line, so they hold only as long as the text being parsed.
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // Read into a local first, so `out` is untouched on failure. Infinity and NaN are refused
        // here, which lets callers check a range with plain comparisons.
        T value{};
        if (!ReadFloat(text, value) || !std::isfinite(value)) return false;
        out = value;
        return true;
    } else {
        // The number must fill the whole word: "12x" is refused, and so is a value too large for
        // the type. `out` may already have changed by then, so it counts only when the result is
        // true.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && end == text.data() + text.size();
    }
}

std::string Quoted(std::string_view word) {
    std::string q;
    q.reserve(word.size() + 2);
    q += '\'';
    q.append(word);
    q += '\'';
    return q;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Gives nullopt for a '%' without two hex digits after it. "%00" as the whole text is taken first,
// since it stands for the empty text.
std::optional<std::string> Unescape(std::string_view text) {
    if (text == "%00") return std::string();
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: in "a%2" the '%' is at 1 and 1 + 2 reaches the
        // size 3, so it is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += char(hi * 16 + lo);
        i += 2;
    }
    return out;
}

bool ParseHex32(std::string_view text, uint32_t& out) {
    // Exactly eight digits, as Hex32 writes them, fill the 32 bits with nothing shifted out.
    if (text.size() != 8) return false;
    out = 0;
    for (const char c : text) {
        const int d = HexDigit(c);
        if (d < 0) return false;
        out = out << 4 | uint32_t(d);
    }
    return true;
}

// Reads one replay and is then spent, because Run moves the result out. It keeps views of the
// caller's text, which must outlive it.
class Parser {
public:
    Parser(std::string_view text, std::string* error) : text(text), error(error) {}

    std::optional<Replay> Run();

private:
    // NotMine means that Header does not know the key and Body should try the line; Bad means that
    // the error has already been reported.
    enum class Outcome { NotMine, Read, Bad };

    // Always returns false, so a check can report and leave in one statement. A lineNumber of 0
    // drops the line prefix, for faults that belong to the whole file.
    bool Fail(const std::string& why) {
        if (error) *error = lineNumber > 0 ? "line " + std::to_string(lineNumber) + ": " + why : why;
        return false;
    }
    Outcome Header(const std::vector<std::string_view>& w);
    bool Body(const std::vector<std::string_view>& w);
    bool Event(const std::vector<std::string_view>& w);
    bool Frame(std::string_view word, int64_t& frame);
    bool FirstLine(std::string_view line);
    bool Finish();

    std::string_view text;
    std::string* error;
    int lineNumber = 0;
    Replay replay;
    // Set when a header line is met, to refuse a second one. Finish also uses the seed and
    // frame-time flags to require those two lines.
    bool seenSeed = false, seenFrameTime = false, seenFixedStep = false, seenScreen = false, seenGame = false;
    bool ended = false;
    bool variable = false;
    // The highest frames so far for events and for runs. The two are tracked apart, so each
    // sequence must be in order by itself.
    int64_t lastEventFrame = 0, lastRunFrame = 0;
};

// Frames count from 1, so 0 is refused along with anything above kMaxFrames.
bool Parser::Frame(std::string_view word, int64_t& frame) {
    if (!ParseNumber(word, frame) || frame < 1 || frame > kMaxFrames)
        return Fail(Quoted(word) + " is not a frame number");
    return true;
}

Parser::Outcome Parser::Header(const std::vector<std::string_view>& w) {
    const std::string_view key = w[0];
    auto bad = [&](const std::string& why) {
        Fail(why);
        return Outcome::Bad;
    };
    // Shared check for keys that may appear once; an empty result means the line may be read on.
    // `words` counts the key itself, so "screen" passes 3 and the message says it takes 2 values.
    auto wrong = [&](bool& seen, size_t words) -> std::optional<Outcome> {
        if (seen) return bad("a second '" + std::string(key) + "' line");
        seen = true;
        if (w.size() != words) return bad(Quoted(key) + " takes " + std::to_string(words - 1) + " value(s)");
        return std::nullopt;
    };
    if (key == "game") {
        if (auto o = wrong(seenGame, 2)) return *o;
        auto value = Unescape(w[1]);
        if (!value) return bad("bad text in the game version");
        replay.game = *value;
    } else if (key == "seed") {
        if (auto o = wrong(seenSeed, 2)) return *o;
        if (!ParseNumber(w[1], replay.seed)) return bad("the seed must be a whole number");
    } else if (key == "frame-time") {
        if (auto o = wrong(seenFrameTime, 2)) return *o;
        if (w[1] == "variable") {
            // Body accepts "dt" lines only with this set, and Finish then wants one time for each
            // frame.
            variable = true;
            replay.frameTime.reset();
        } else {
            double t = 0;
            if (!ParseNumber(w[1], t) || t < Replay::kMinFrameTime || t > Replay::kMaxFrameTime)
                return bad("the frame time must be seconds from " + Number(Replay::kMinFrameTime) + " to " +
                           Number(Replay::kMaxFrameTime) + ", or 'variable'");
            replay.frameTime = t;
        }
    } else if (key == "fixed-step") {
        if (auto o = wrong(seenFixedStep, 2)) return *o;
        float step = 0;
        if (!ParseNumber(w[1], step) || step < Replay::kMinFixedStep || step > Replay::kMaxFixedStep)
            return bad("the fixed step must be seconds from " + Number(Replay::kMinFixedStep) + " to " +
                       Number(Replay::kMaxFixedStep));
        replay.fixedStep = step;
    } else if (key == "screen") {
        if (auto o = wrong(seenScreen, 3)) return *o;
        int width = 0, height = 0;
        if (!ParseNumber(w[1], width) || !ParseNumber(w[2], height) || width < 1 || height < 1 || width > 65536 ||
            height > 65536)
            return bad("the screen needs a width and a height in pixels");
        replay.screen = {width, height};
    } else if (key == "option") {
        if (w.size() != 2 && w.size() != 3) return bad("'option' takes a name and an optional value");
        auto name = Unescape(w[1]);
        // A missing third word is an empty value, which is how ToText writes one.
        auto value = w.size() == 3 ? Unescape(w[2]) : std::optional<std::string>(std::string());
        if (!name || !value || name->empty()) return bad("bad text in an option");
        // Options may repeat and keep their order; OptionValues returns the values of a repeated
        // name in that order.
        replay.options.emplace_back(*name, *value);
    } else if (key == "file") {
        if (w.size() != 2 && w.size() != 3) return bad("'file' takes a name and its bytes in base64");
        const std::string name(w[1]);
        // File names are written and read without escaping, so the name has to pass this check
        // before it is kept.
        if (!DataFolder::IsValidName(name)) return bad(Quoted(name) + " is not a plain file name");
        for (const ReplayFile& f : replay.files)
            if (f.name == name) return bad("the file " + name + " twice");
        auto bytes = w.size() == 3 ? DecodeBase64(w[2]) : std::optional<std::string>(std::string());
        if (!bytes) return bad("the bytes of " + name + " are not base64");
        replay.files.push_back({name, std::move(*bytes)});
    } else {
        return Outcome::NotMine;
    }
    // Reached only by a header key, so once any event, run or frame time has been stored the line
    // is out of place. The value was already stored, but Bad drops the whole replay.
    if (!replay.events.empty() || !replay.runs.empty() || !replay.frameMicros.empty())
        return bad(Quoted(key) + " after the events began");
    return Outcome::Read;
}

bool Parser::Event(const std::vector<std::string_view>& w) {
    ReplayEvent e;
    if (!Frame(w[0], e.frame)) return false;
    // Equal frames are fine: several events may share a frame, and they keep the order of their
    // lines.
    if (e.frame < lastEventFrame) return Fail("the events go back in time");
    lastEventFrame = e.frame;
    if (w.size() < 2) return Fail("an event needs a kind");
    const std::string_view kind = w[1];
    // Words after the frame and the kind. Each branch checks this count before it indexes into
    // `w`.
    const size_t args = w.size() - 2;
    auto position = [&](size_t at) {
        return ParseNumber(w[at], e.input.position.x) && ParseNumber(w[at + 1], e.input.position.y);
    };
    if (kind == "pause" || kind == "resume") {
        if (args != 0) return Fail(Quoted(kind) + " takes no values");
        e.type = kind == "pause" ? ReplayEvent::Type::FocusLost : ReplayEvent::Type::FocusGained;
        replay.events.push_back(std::move(e));
        return true;
    }
    bool known = false;
    for (const KindName& k : kKinds)
        if (kind == k.name) {
            e.input.kind = k.kind;
            known = true;
        }
    if (!known) return Fail("unknown event '" + std::string(kind) + "'");
    const InputEvent::Kind k = e.input.kind;
    if (IsKey(k)) {
        // A wrong number of words gives nullopt, so it ends in the same message as a badly escaped
        // name.
        auto key = args == 1 ? Unescape(w[2]) : std::nullopt;
        if (!key || key->empty()) return Fail(std::string(kind) + " takes a key name");
        e.input.key = std::move(*key);
    } else if (k == InputEvent::Kind::MouseMove) {
        if (args != 2 || !position(2)) return Fail("mousemove takes x y");
    } else {
        int32_t id = 0;
        if (args != 3 || !ParseNumber(w[2], id) || !position(3))
            return Fail(std::string(kind) + (IsTouch(k) ? " takes a finger and x y" : " takes a button and x y"));
        (IsTouch(k) ? e.input.fingerId : e.input.button) = id;
    }
    replay.events.push_back(std::move(e));
    return true;
}

bool Parser::Body(const std::vector<std::string_view>& w) {
    const std::string_view key = w[0];
    if (key == "run") {
        ReplayRunMark mark;
        // The key, the frame and four generator words make six.
        if (w.size() != 6) return Fail("'run' takes a frame and four words of the generator");
        if (!Frame(w[1], mark.frame)) return false;
        if (mark.frame < lastRunFrame) return Fail("the runs go back in time");
        lastRunFrame = mark.frame;
        for (size_t i = 0; i < 4; ++i)
            if (!ParseHex32(w[2 + i], mark.random.s[i])) return Fail("the generator words must be 8 hex digits");
        replay.runs.push_back(mark);
    } else if (key == "dt") {
        if (!variable) return Fail("frame times in a replay of fixed frames");
        int64_t first = 0;
        if (w.size() < 3) return Fail("'dt' takes the first frame and its times");
        if (!Frame(w[1], first)) return false;
        // The times must follow on without a gap or overlap: after "dt 1" with 30 times, the next
        // line has to start at frame 31.
        if (first != int64_t(replay.frameMicros.size()) + 1)
            return Fail("frame times for frame " + std::to_string(first) + " where frame " +
                        std::to_string(replay.frameMicros.size() + 1) + " was due");
        for (size_t i = 2; i < w.size(); ++i) {
            int64_t micros = 0;
            if (!ParseNumber(w[i], micros) || micros < 0 || micros > 60'000'000)
                return Fail("a frame time must be whole microseconds up to a minute");
            replay.frameMicros.push_back(micros);
        }
    } else if (key == "end") {
        if (w.size() != 2) return Fail("'end' takes the last frame");
        int64_t last = 0;
        // Not read through Frame, because 0 is allowed here for a recording without frames.
        if (!ParseNumber(w[1], last) || last < 0 || last > kMaxFrames) return Fail("'end' needs a frame number");
        replay.endFrame = last;
        ended = true;
    } else if (key[0] >= '0' && key[0] <= '9') {
        return Event(w);
    } else {
        return Fail("unknown line '" + std::string(key) + "'");
    }
    return true;
}

// The first line must match exactly, extra blanks included. A line with the right word but another
// version number gets its own message naming both formats; anything else is reported as not being
// a replay.
bool Parser::FirstLine(std::string_view line) {
    const std::string expected = std::string(Replay::magic) + " " + std::to_string(Replay::version);
    const std::vector<std::string_view> w = Words(line);
    int found = 0;
    // Another format draws the game's random numbers differently: it would not play the same.
    if (w.size() == 2 && w[0] == Replay::magic && ParseNumber(w[1], found) && found != Replay::version)
        return Fail("the replay was recorded in replay format " + std::to_string(found) + "; this game plays format " +
                    std::to_string(Replay::version));
    if (line != expected) {
        lineNumber = 0;
        return Fail("not a brevarion replay (its first line is not '" + expected + "')");
    }
    return true;
}

// Checks that need the whole file. Events and runs may lie on the last frame but not after it, and
// with variable frame times there must be exactly endFrame of them.
bool Parser::Finish() {
    lineNumber = 0;
    if (!seenSeed) return Fail("no 'seed' line");
    if (!seenFrameTime) return Fail("no 'frame-time' line");
    if (!ended) return Fail("no 'end' line: the file is cut short");
    if (lastEventFrame > replay.endFrame || lastRunFrame > replay.endFrame) return Fail("events after the last frame");
    if (variable && int64_t(replay.frameMicros.size()) != replay.endFrame)
        return Fail("frame times for " + std::to_string(replay.frameMicros.size()) + " of " +
                    std::to_string(replay.endFrame) + " frames");
    return true;
}

std::optional<Replay> Parser::Run() {
    if (text.empty()) {
        Fail("not a brevarion replay (the file is empty)");
        return std::nullopt;
    }
    size_t at = 0;
    while (at < text.size()) {
        size_t newline = text.find('\n', at);
        // The last line may lack its newline; `at` then lands past the end and stops the loop.
        if (newline == std::string_view::npos) newline = text.size();
        std::string_view line = text.substr(at, newline - at);
        at = newline + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (lineNumber == 1) {
            if (!FirstLine(line)) return std::nullopt;
            continue;
        }
        // Only tabs and printable ASCII may follow the first line. Escape writes other bytes as
        // hex, so names and values in a saved replay pass.
        for (const char c : line) {
            const auto b = static_cast<unsigned char>(c);
            if ((b < 0x20 && c != '\t') || b >= 0x7F) {
                Fail("not text");
                return std::nullopt;
            }
        }
        const std::vector<std::string_view> w = Words(line);
        // Tested before `ended`, so blank lines and comments may still follow the "end" line.
        if (w.empty() || w[0][0] == '#') continue;
        if (ended) {
            Fail("a line after 'end'");
            return std::nullopt;
        }
        const Outcome header = Header(w);
        if (header == Outcome::Bad) return std::nullopt;
        if (header == Outcome::NotMine && !Body(w)) return std::nullopt;
    }
    if (!Finish()) return std::nullopt;
    // A member is not moved on return by itself; without std::move the whole replay would be
    // copied.
    return std::move(replay);
}

}  // namespace

// A fixed frame time wins. Otherwise frame 1 reads index 0, and a frame outside the recorded times
// gets a sixtieth of a second.
double Replay::FrameSeconds(int64_t frame) const {
    if (frameTime) return *frameTime;
    if (frame >= 1 && frame <= int64_t(frameMicros.size())) return FromMicros(frameMicros[size_t(frame - 1)]);
    return 1.0 / 60.0;
}

// Negated so that a NaN gives 0, like zero and negative times. The cap of one minute is the
// largest time the parser accepts on a "dt" line. One sixtieth of a second rounds to 16667.
int64_t Replay::ToMicros(double seconds) {
    if (!(seconds > 0)) return 0;
    if (seconds > 60.0) return 60'000'000;
    return std::llround(seconds * 1e6);
}

std::vector<std::string> Replay::OptionValues(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& [key, value] : options)
        if (key == name) values.push_back(value);
    return values;
}

bool Replay::HasOption(std::string_view name) const {
    for (const auto& option : options)
        if (option.first == name) return true;
    return false;
}

// Header lines all come before the body, as the parser refuses them afterwards. Events and runs
// must already be in frame order: they are written as they stand, and a step back would make the
// text unreadable to Parse.
std::string Replay::ToText() const {
    std::string out = std::string(magic) + ' ' + std::to_string(version) + '\n';
    if (!game.empty()) out += "game " + Escape(game) + '\n';
    out += "seed " + std::to_string(seed) + '\n';
    out += "frame-time " + (frameTime ? Number(*frameTime) : std::string("variable")) + '\n';
    out += "fixed-step " + Number(fixedStep) + '\n';
    out += "screen " + std::to_string(screen.x) + ' ' + std::to_string(screen.y) + '\n';
    for (const auto& [name, value] : options)
        out += "option " + Escape(name) + (value.empty() ? std::string() : ' ' + Escape(value)) + '\n';
    for (const ReplayFile& f : files)
        out += "file " + f.name + (f.bytes.empty() ? std::string() : ' ' + EncodeBase64(f.bytes)) + '\n';

    // The body in frame order: a frame's times, then its events, then a run that began in it.
    const bool writeTimes = !frameTime;
    // One index into each list; the loop merges the three by frame.
    size_t event = 0, run = 0, time = 0;
    // The lowest frame still waiting in any list, or INT64_MAX when all are used up. The time at
    // index 0 belongs to frame 1, hence the + 1.
    auto nextFrame = [&] {
        int64_t f = INT64_MAX;
        if (writeTimes && time < frameMicros.size()) f = std::min(f, int64_t(time) + 1);
        if (event < events.size()) f = std::min(f, events[event].frame);
        if (run < runs.size()) f = std::min(f, runs[run].frame);
        return f;
    };
    for (int64_t f = nextFrame(); f != INT64_MAX; f = nextFrame()) {
        if (writeTimes && time < frameMicros.size() && int64_t(time) + 1 == f) {
            out += "dt " + std::to_string(time + 1);
            // A line runs ahead of the current frame: "dt 1" holds the times of frames 1 to 30,
            // then an event of frame 3 is written, and "dt 31" follows when that frame comes up.
            for (size_t n = 0; n < kDtPerLine && time < frameMicros.size(); ++n) out += ' ' + Number(frameMicros[time++]);
            out += '\n';
        }
        while (event < events.size() && events[event].frame == f) out += EventLine(events[event++]) + '\n';
        while (run < runs.size() && runs[run].frame == f) {
            const ReplayRunMark& m = runs[run++];
            out += "run " + std::to_string(m.frame);
            for (const uint32_t word : m.random.s) out += ' ' + Hex32(word);
            out += '\n';
        }
    }
    out += "end " + std::to_string(endFrame) + '\n';
    return out;
}

std::optional<Replay> Replay::Parse(std::string_view text, std::string* error) {
    // Clears an old message, so after a success the string is empty.
    if (error) error->clear();
    return Parser(text, error).Run();
}

std::optional<Replay> Replay::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read the replay " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The parser's message is caught apart, so the path can be put in front of it.
    std::string why;
    auto replay = Parse(text.str(), &why);
    if (!replay && error) *error = "replay " + path + ": " + why;
    return replay;
}

// The text goes to a ".part" file beside the target and is renamed over it only when complete, so
// a failed write leaves an existing replay as it was.
bool Replay::Save(const std::string& path, std::string* error) const {
    const std::string temporary = path + ".part";
    auto refuse = [&](const std::string& why) {
        if (error) *error = "cannot write the replay " + path + ": " + why;
        return false;
    };
    // A file of our own, new: whatever sits at the name (a link someone laid there, a leftover
    // of a killed session) is never written through. Unlinking a link leaves what it points to.
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temporary.c_str(), kFlags, 0644);
    // O_EXCL refuses a name that exists. The leftover is removed and creation tried once more; a
    // second failure is reported.
    if (fd < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0) fd = ::open(temporary.c_str(), kFlags, 0644);
    if (fd < 0) return refuse(std::string("cannot create ") + temporary + ": " + std::strerror(errno));
    const std::string text = ToText();
    bool written = WriteAll(fd, text);
    // close comes first in the expression so that it runs even after a failed write, and its own
    // failure counts too, since a write error may show up only there.
    written = ::close(fd) == 0 && written;
    if (!written) {
        // Saved before unlink, which may overwrite errno.
        const int why = errno;
        ::unlink(temporary.c_str());
        return refuse(std::strerror(why));
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot write the replay " + path;
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace brv

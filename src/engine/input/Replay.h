#pragma once
// A recorded session: everything that decides how it plays (the seed, the clock, the saved
// files it started from, the executable's choices) and every event the engine received, by
// frame. Stored as small versioned text, one item a line:
//
//   brevarion-replay 2
//   game 1.5.42                      the version that recorded it
//   seed 5
//   frame-time 0.016666666666666666  fixed seconds a frame (0.001 to 0.1), or "variable"
//                                    (then "dt" lines)
//   fixed-step 0.02                  seconds of a physics step (0.005 to 0.05)
//   screen 1280 720
//   option pick Crates               choices of the executable (free names and values)
//   file newprogress.txt AAEC...     a file of the data folder as the session found it (base64)
//   run 212 9f3a12bc 01234567 89abcdef 00112233
//                                    a run had begun by the end of frame 212; the game's
//                                    generator stood there
//   30 touchdown 0 640 360           an event received in frame 30 (frames count from 1):
//                                    keydown KEY, keyup KEY, mousedown B X Y, mouseup B X Y,
//                                    mousemove X Y, touchdown F X Y, touchmove F X Y,
//                                    touchup F X Y, pause, resume
//   dt 1 16667 16702 ...             frame times in microseconds, from frame 1 on
//   end 7200                         the last frame
//
// "#" starts a comment line. Text values are written with %XX for spaces, '%' and bytes
// outside printable ASCII.
#include "core/Random.h"
#include "engine/input/InputState.h"

#include <glm/glm.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brv {

struct ReplayEvent {
    enum class Type : int32_t { Input, FocusLost, FocusGained };
    int64_t frame = 1;
    Type type = Type::Input;
    InputEvent input;  // Input only
};

struct ReplayRunMark {
    int64_t frame = 1;
    RandomGenerator::State random{};
};

struct ReplayFile {
    std::string name;
    std::string bytes;
};

struct Replay {
    static constexpr std::string_view magic = "brevarion-replay";
    // 2: the run's random draws changed; a replay of format 1 would play another game.
    static constexpr int version = 2;
    // Sane clocks: a tiny step under long frames would run thousands of physics steps a frame.
    static constexpr double kMinFrameTime = 0.001, kMaxFrameTime = 0.1;
    static constexpr float kMinFixedStep = 0.005f, kMaxFixedStep = 0.05f;

    std::string game;  // the version that recorded it
    uint64_t seed = 1;
    // Seconds of every frame; without it each frame has its own time in frameMicros.
    std::optional<double> frameTime = 1.0 / 60.0;
    std::vector<int64_t> frameMicros;  // frame n at index n - 1
    float fixedStep = 0.02f;
    glm::ivec2 screen{1280, 720};
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<ReplayFile> files;
    std::vector<ReplayRunMark> runs;
    std::vector<ReplayEvent> events;  // by frame, in the order received
    int64_t endFrame = 0;

    // The step of a frame the way the recording engine stepped it.
    double FrameSeconds(int64_t frame) const;
    // A real frame time as the recording keeps it, and back: the recording engine steps the
    // rounded time so that its replay steps exactly the same.
    static int64_t ToMicros(double seconds);
    static double FromMicros(int64_t micros) { return double(micros) / 1e6; }

    std::vector<std::string> OptionValues(std::string_view name) const;
    bool HasOption(std::string_view name) const;

    std::string ToText() const;
    // nullopt with `error` ("line N: why") for a damaged or foreign text.
    static std::optional<Replay> Parse(std::string_view text, std::string* error);
    // As Parse, the error naming the file.
    static std::optional<Replay> Load(const std::string& path, std::string* error);
    // Writes a temporary file beside `path` and renames it over, so a reader never sees half.
    bool Save(const std::string& path, std::string* error) const;
};

}  // namespace brv

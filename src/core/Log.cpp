/*
 * Sends each log line to stderr, if its level passes, and to the attached memory sinks. The stream
 * settings and the sink list sit in one shared state behind one mutex, which writers, setters and
 * sink construction, destruction and clearing all take. The level shorthands and the two-argument
 * Write end in the three-argument Write, which does the work.
 */
#include "core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace brv {
namespace {
// Saves write their log lines from a worker thread, so every line goes out under one lock.
struct LogState {
    // Not recursive: code that holds it must not log or create a sink, or it would deadlock.
    std::mutex mutex;
    std::vector<MemoryLogSink*> sinks;
    LogLevel stderrLevel = LogLevel::Warning;
    bool stderrEnabled = true;
};
LogState& State() {
    // Built on first use, so a sink made during static initialisation finds it ready. A static
    // sink is also destroyed before it, because its constructor completes the state first.
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) { Write(level, text, text); }
void Log::Write(LogLevel level, std::string_view text, std::string_view console) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    if (state.stderrEnabled && level >= state.stderrLevel) {
        // A string_view need not end in a zero byte, so the length is passed along with the
        // pointer.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(console.size()), console.data());
    }
    // Sinks get the line whatever the stderr level or switch, and they store the log text, not the
    // console wording.
    for (MemoryLogSink* sink : state.sinks) sink->lines.push_back({level, std::string(text)});
}
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::SetStderrLevel(LogLevel minimum) {
    const std::lock_guard lock(State().mutex);
    State().stderrLevel = minimum;
}
void Log::SetStderrEnabled(bool enabled) {
    const std::lock_guard lock(State().mutex);
    State().stderrEnabled = enabled;
}

MemoryLogSink::MemoryLogSink() {
    const std::lock_guard lock(State().mutex);
    State().sinks.push_back(this);
}
MemoryLogSink::~MemoryLogSink() {
    const std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    // Detaching under the lock means no writer can still be appending to this sink when its lines
    // are destroyed.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), this), sinks.end());
}
void MemoryLogSink::Clear() {
    const std::lock_guard lock(State().mutex);
    lines.clear();
}
bool MemoryLogSink::Contains(std::string_view text) const { return Count(text) > 0; }
bool MemoryLogSink::ContainsSubstring(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}
int MemoryLogSink::Count(std::string_view text) const {
    return int(std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace brv

#pragma once
// The diagnostic log: plain text lines at three levels, to every sink and echoed on stderr
// (by default only warnings and errors; the game's --verbose shows the rest). Safe to write
// from any thread.
// Tests attach a MemoryLogSink to check the lines the game is meant to write.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

enum class LogLevel : int { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
// A line whose stderr echo reads differently from the logged text (labelled fields for the
// console where the log keeps its own format).
void Write(LogLevel level, std::string_view text, std::string_view console);

// stderr echo: warnings and errors unless lowered (or raised by tests to keep output small).
void SetStderrLevel(LogLevel minimum);
void SetStderrEnabled(bool enabled);
}  // namespace Log

// Keeps every line written while it lives. Lines may arrive from any thread; read them once
// the writers are done (a test waits for the saves first).
class MemoryLogSink {
public:
    MemoryLogSink();
    ~MemoryLogSink();
    MemoryLogSink(const MemoryLogSink&) = delete;
    MemoryLogSink& operator=(const MemoryLogSink&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(std::string_view text) const;  // some line equals text
    bool ContainsSubstring(std::string_view text) const;
    int Count(std::string_view text) const;      // lines equal to text
    void Clear();

private:
    friend void Log::Write(LogLevel, std::string_view, std::string_view);
    std::vector<LogLine> lines;
};

}  // namespace brv

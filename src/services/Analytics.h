#pragma once
// The one point through which the game reports its events. No analytics service is attached:
// an event goes to the log (information level) and to any sink a test holds, and nowhere else.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

struct AnalyticsEvent {
    std::string name;
    std::map<std::string, std::string> parameters;
};

class AnalyticsManager {
public:
    // The key of the game's account with the analytics service: a secret of the build, empty
    // unless a release build is given one, and never written to the log.
    static std::string FLURRY_API_KEY;

    static void logEvent(std::string_view eventName, bool isTimed = false);
    static void logEvent(std::string_view eventName, const std::map<std::string, std::string>& parameters,
                         bool isTimed = false);
    // The call shape the store, trinkets and outfits report with: one parameter, or none when
    // `key` is empty.
    static void logEvent(std::string_view eventName, std::string_view key, std::string_view value);

    // Every event name the game reports.
    static const std::vector<std::string_view>& Vocabulary();
};

// Keeps the events reported while it lives (main thread).
class AnalyticsEventSink {
public:
    AnalyticsEventSink();
    ~AnalyticsEventSink();
    AnalyticsEventSink(const AnalyticsEventSink&) = delete;
    AnalyticsEventSink& operator=(const AnalyticsEventSink&) = delete;
    const std::vector<AnalyticsEvent>& Events() const { return events; }
    int Count(std::string_view name) const;

private:
    friend class AnalyticsManager;
    std::vector<AnalyticsEvent> events;
};

}  // namespace brv

/*
 * Turns each reported event into one log line and a copy for every living sink. The shorter
 * logEvent forms all end in the one that takes a map, so a change to reporting belongs there.
 */
#include "services/Analytics.h"

#include "core/Log.h"

#include <algorithm>

namespace brv {
namespace {
// Holds plain pointers that it does not own; the sink's constructor and destructor keep them
// valid.
std::vector<AnalyticsEventSink*>& Sinks() {
    static std::vector<AnalyticsEventSink*> sinks;
    return sinks;
}
}  // namespace

std::string AnalyticsManager::FLURRY_API_KEY = BRV_ANALYTICS_KEY;

// logEvent does not check names against this list, so a new event has to be added here by hand.
const std::vector<std::string_view>& AnalyticsManager::Vocabulary() {
    static const std::vector<std::string_view> names = {
        "Run Finished",      "Tutorial Completed", "Fully Upgraded", "Upgrade Purchased", "Potion Purchased",
        "Trinket Purchased", "Trinket Used",       "Skin Purchased", "Facebook Promo",    "Twitter Promo"};
    return names;
}

void AnalyticsManager::logEvent(std::string_view eventName, bool isTimed) { logEvent(eventName, {}, isTimed); }

void AnalyticsManager::logEvent(std::string_view eventName, std::string_view key, std::string_view value) {
    if (key.empty()) logEvent(eventName, {}, false);
    else logEvent(eventName, {{std::string(key), std::string(value)}}, false);
}

// The timed flag has no effect. "Skin Purchased" with Skin=Knight logs as "ANALYTICS: Skin
// Purchased Skin=Knight"; several parameters follow in key order, as the map sorts them.
void AnalyticsManager::logEvent(std::string_view eventName, const std::map<std::string, std::string>& parameters,
                                bool /*isTimed*/) {
    std::string line = "ANALYTICS: " + std::string(eventName);
    for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
    Log::Info(line);
    for (AnalyticsEventSink* sink : Sinks()) sink->events.push_back({std::string(eventName), parameters});
}

AnalyticsEventSink::AnalyticsEventSink() { Sinks().push_back(this); }
// Must leave the list here, or the next event would be written into a dead sink.
AnalyticsEventSink::~AnalyticsEventSink() { std::erase(Sinks(), this); }

int AnalyticsEventSink::Count(std::string_view name) const {
    return int(std::count_if(events.begin(), events.end(), [&](const AnalyticsEvent& e) { return e.name == name; }));
}

}  // namespace brv

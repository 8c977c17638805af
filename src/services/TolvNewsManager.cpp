/*
 * Fetches a text feed, keeps the items meant for this game, and tells listeners when they are
 * ready. Start requests the download; its answer is stored raw in the settings and then parsed
 * into the cached list, which ParseStoredNews can also fill from the stored copy. Parsing filters
 * line by line on title, platform, dates and version, then raises the static ready flag and calls
 * the handlers. Awake has to run before a download, since it makes the token through which a web
 * answer finds this object.
 */
#include "services/TolvNewsManager.h"

#include "core/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/WebGet.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "progression/DateTime.h"
#include "services/PlainText.h"
#include "services/WebAddresses.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

std::map<int, TolvNewsManager::Handler>& NewsReadyHandlers() {
    static std::map<int, TolvNewsManager::Handler> handlers;
    return handlers;
}

// Empty parts are kept, so field positions stay fixed: "a~~b" gives three parts and an empty text
// gives one. The parts are views and are valid only as long as the text they came from.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// The number has to fill the whole text: "12a", " 12" and values beyond int give none. A leading
// minus is accepted, so callers that need a non-negative number check for it.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The search resumes after the inserted text, so a replacement is not itself replaced. An empty
// `from` would match at every step and never end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

bool TagApplies(std::string_view field, std::string_view tag) {
    return field == "*" || field.find(tag) != std::string_view::npos;
}

std::int64_t LocalToday() { return DateTime::Now().LocalDay(); }

}  // namespace

// Ids rise from 1 and are not reused, so removing an old id cannot hit a newer handler. The map is
// ordered by id, which makes handlers run in the order they were added.
int TolvNewsManager::AddNewsReadyHandler(Handler handler) {
    static int nextId = 1;
    NewsReadyHandlers()[nextId] = std::move(handler);
    return nextId++;
}

void TolvNewsManager::RemoveNewsReadyHandler(int id) { NewsReadyHandlers().erase(id); }

bool TolvNewsManager::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Int("HoursBetweenNewsChecks", HoursBetweenNewsChecks);
    r.String("NewsFileUrl", NewsFileUrl, "an address");
    r.Bool("ShouldDownloadNews", ShouldDownloadNews);
    r.Bool("TestMode", TestMode);
    return r.Ok();
}

void TolvNewsManager::Awake() {
    SharedInstance = this;
    // The flag is static and would otherwise still be set from an earlier manager.
    NewsIsReady = false;
    if (NewsFileUrl.empty()) NewsFileUrl = WebAddresses::News;
    alive = std::make_shared<TolvNewsManager*>(this);
}

void TolvNewsManager::OnDestroy() {
    // A request may still hold a locked copy of the token, so the pointer inside is cleared as
    // well as being released with this object.
    if (alive) *alive = nullptr;
    if (SharedInstance == this) SharedInstance = nullptr;
}

void TolvNewsManager::Start() { DownloadFile(); }

// May be null when the scene has no settings service; the callers here test for that.
SettingsStore* TolvNewsManager::Settings() const { return GetScene().Services().settings; }

void TolvNewsManager::DownloadFile() {
    if (TestMode) Log::Info("NEWS: Downloading news file: " + NewsFileUrl);
    WebClient* web = GetScene().Services().web;
    if (NewsFileUrl.empty() || !web) {
        Log::Info("NEWS: no news address in this build");
        return;
    }
    downloadPending = true;
    std::weak_ptr<TolvNewsManager*> self = alive;
    web->Get(NewsFileUrl, [self](const WebResult& result) {
        if (auto me = self.lock(); me && *me) (*me)->Downloaded(result);
    });
}

// A failed or non-text answer returns early, leaving the cached items, the stored copy and the
// next check time as they were.
void TolvNewsManager::Downloaded(const WebResult& result) {
    downloadPending = false;
    if (!result.success) {
        Log::Info("NEWS: " + result.error);
        return;
    }
    if (!LooksLikeText(result.text)) {
        Log::Info("NEWS: the news file is not text; ignored");
        return;
    }
    ParseAndStoreNewsItems(result.text);
    if (SettingsStore* settings = Settings()) {
        // Widened to 64 bits before multiplying, so a large hour count cannot overflow; 24 hours
        // add 86400 seconds.
        const std::int64_t next = std::int64_t(std::time(nullptr)) + std::int64_t(HoursBetweenNewsChecks) * 3600;
        settings->SetString(NextNewsCheckKey, std::to_string(next));
    }
}

// Stores the unfiltered text, so a later ParseStoredNews applies the filters afresh for the day
// and version of that time.
void TolvNewsManager::ParseAndStoreNewsItems(std::string_view newsChunk) {
    if (SettingsStore* settings = Settings()) settings->SetString(StoredNewsKey, newsChunk);
    ParseNewsItems(newsChunk);
}

void TolvNewsManager::ParseStoredNews() {
    SettingsStore* settings = Settings();
    if (!settings || !settings->HasKey(StoredNewsKey)) return;
    ParseNewsItems(settings->GetString(StoredNewsKey));
}

int TolvNewsManager::GetVersionInteger(std::string_view versionString) {
    const std::vector<std::string_view> parts = SplitAt(versionString, '.');
    if (parts.size() != 3) return -1;
    std::optional<int> a = WholeNumber(parts[0]), b = WholeNumber(parts[1]), c = WholeNumber(parts[2]);
    // The limits keep the packed numbers in version order and inside int: 99 and 999 give at most
    // 99999, less than one step of the first part, and 20000 gives at most 2000099999. Version
    // 1.2.3 becomes 102003.
    if (!a || !b || !c || *a < 0 || *b < 0 || *c < 0 || *a > 20000 || *b > 99 || *c > 999) return -1;
    return *a * 100000 + *b * 1000 + *c;
}

// Conditions are separated by '|' and one that holds is enough. A condition with an operator
// compares packed versions, so ">=1.2.0" asks for at least 102000; one without is a prefix, so
// "1.4" accepts 1.4.2. An empty field accepts nothing.
bool TolvNewsManager::VersionsApply(std::string_view field) {
    if (field == "*") return true;
    const int game = GetVersionInteger(GameVersion);
    for (std::string_view condition : SplitAt(field, '|')) {
        if (condition.find('<') != std::string_view::npos || condition.find('>') != std::string_view::npos) {
            auto versionAfter = [&](std::string_view op) {
                std::string rest(condition);
                rest.erase(rest.find(op), op.size());
                return GetVersionInteger(rest);
            };
            bool holds;
            // The two-character operators are tried first, because "<=" also contains "<". A
            // malformed version yields -1, which the v >= 0 tests turn into a condition that does
            // not hold.
            if (condition.find("<=") != std::string_view::npos) {
                const int v = versionAfter("<=");
                holds = v >= 0 && game <= v;
            } else if (condition.find(">=") != std::string_view::npos) {
                const int v = versionAfter(">=");
                holds = v >= 0 && game >= v;
            } else if (condition.find('<') != std::string_view::npos) {
                const int v = versionAfter("<");
                holds = v >= 0 && game < v;
            } else {
                const int v = versionAfter(">");
                holds = v >= 0 && game > v;
            }
            if (holds) return true;
        } else if (!condition.empty() && GameVersion.substr(0, condition.size()) == condition) {
            return true;
        }
    }
    return false;
}

std::optional<std::int64_t> TolvNewsManager::ParseIsoDay(std::string_view text) {
    // Only the shape is checked here, since a time is appended next; FromIso8601 judges the
    // digits.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    std::optional<DateTime> moment = DateTime::FromIso8601(std::string(text) + "T00:00:00Z");
    if (!moment) return std::nullopt;
    return moment->LocalDay();
}

// Each call rebuilds the list from nothing. A line holds at least ten fields split by '~': number,
// titles, versions, date text, headline, body, link, first day, last day, platforms. A line that
// fails a check is skipped without ending the parse.
void TolvNewsManager::ParseNewsItems(std::string_view newsChunk) {
    CachedNewsItems.clear();
    HighestNewsCount = 0;
    const std::int64_t today = Today ? Today() : LocalToday();
    int lines = 0;
    for (std::string_view line : SplitAt(newsChunk, '\n')) {
        if (++lines > MaxLines) {
            Log::Info("NEWS: the news file is longer than " + std::to_string(MaxLines) + " lines; the rest is ignored");
            break;
        }
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > MaxLineBytes) continue;
        if (line.starts_with("//") || line.find('~') == std::string_view::npos) continue;
        const std::vector<std::string_view> f = SplitAt(line, '~');
        if (f.size() < 10) continue;
        if (!TagApplies(f[1], TitleTag) || !TagApplies(f[9], PlatformName)) continue;
        // Both days are inclusive and an empty one sets no limit, but a date that cannot be read
        // drops the item.
        if (!f[7].empty()) {
            std::optional<std::int64_t> start = ParseIsoDay(f[7]);
            if (!start || *start > today) continue;
        }
        if (!f[8].empty()) {
            std::optional<std::int64_t> end = ParseIsoDay(f[8]);
            if (!end || *end < today) continue;
        }
        if (!VersionsApply(f[2])) continue;
        std::optional<int> number = WholeNumber(f[0]);
        if (!number) continue;
        // Reached only by items that passed the filters, so news for another platform or version
        // cannot make the feed look unread.
        HighestNewsCount = std::max(HighestNewsCount, *number);
        TolvNewsItem item;
        item.NewsDate = PlainText(f[3], MaxDateBytes);
        item.NewsItemCount = *number;
        item.NewsHeadline = PlainText(f[4], MaxHeadlineBytes);
        item.NewsBody = PlainText(ReplaceAll(std::string(f[5]), "<br>", "\n"), MaxBodyBytes);
        // A link the game would not open is no link.
        item.NewsLinkURL = IsWebAddress(f[6]) ? std::string(f[6]) : std::string();
        CachedNewsItems.push_back(std::move(item));
    }
    // The last accepted line of the feed becomes the first item in the list.
    std::reverse(CachedNewsItems.begin(), CachedNewsItems.end());
    NewsIsReady = true;
    if (!NewsReadyHandlers().empty()) {
        Log::Info("calling news ready event");
        // A handler may add or remove handlers.
        auto handlers = NewsReadyHandlers();
        for (auto& [id, handler] : handlers)
            if (handler) handler();
    }
}

// With no stored number the news counts as unread. With 7 stored and 9 the highest it is unread
// too, until SetNewsRead stores 9.
bool TolvNewsManager::IsUnreadNews() const {
    const SettingsStore* settings = Settings();
    if (!settings || !settings->HasKey(HighestNewsReadKey)) return true;
    return settings->GetInt(HighestNewsReadKey) < HighestNewsCount;
}

void TolvNewsManager::SetNewsRead() {
    if (SettingsStore* settings = Settings()) settings->SetInt(HighestNewsReadKey, HighestNewsCount);
}

}  // namespace brv

#pragma once
// The news feed: a small text file of news items fetched at start-up, filtered to this game,
// platform, version and day, and handed to the menu. The item number the player last saw is
// kept in the stored settings, so the menu can tell whether there is unread news.
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

class SettingsStore;
struct WebResult;

struct TolvNewsItem {
    std::string NewsBody;
    std::string NewsDate;
    std::string NewsHeadline;
    std::int32_t NewsItemCount = 0;
    std::string NewsLinkURL;
};

class TolvNewsManager : public Component {
public:
    static inline TolvNewsManager* SharedInstance = nullptr;
    static inline bool NewsIsReady = false;

    static constexpr std::string_view StoredNewsKey = "TolvStoredNews";
    static constexpr std::string_view NextNewsCheckKey = "TolvNextNewsCheck";
    static constexpr std::string_view HighestNewsReadKey = "TolvHighestNewsRead";
    // The game as the feed's filters see it.
    static constexpr std::string_view TitleTag = "BRV";
    static constexpr std::string_view PlatformName = "Linux";
    static constexpr std::string_view GameVersion = BRV_VERSION;
    // What a feed may hold: longer lines and files are not news.
    static constexpr std::size_t MaxLineBytes = 4096;
    static constexpr int MaxLines = 2000;
    static constexpr std::size_t MaxHeadlineBytes = 200, MaxBodyBytes = 2000, MaxDateBytes = 60;

    std::vector<TolvNewsItem> CachedNewsItems;
    std::int32_t HighestNewsCount = 0;
    std::int32_t HoursBetweenNewsChecks = 24;
    std::string NewsFileUrl;  // the build's news address unless the scene gives one
    bool ShouldDownloadNews = true;
    bool TestMode = false;
    // Today as the date filters see it (days since 1970-01-01, local); tests fix it.
    std::function<std::int64_t()> Today;

    using Handler = std::function<void()>;
    static int AddNewsReadyHandler(Handler handler);
    static void RemoveNewsReadyHandler(int id);

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    const std::vector<TolvNewsItem>& GetNewsItems() const { return CachedNewsItems; }
    bool IsUnreadNews() const;
    void SetNewsRead();
    void ParseNewsItems(std::string_view newsChunk);
    void ParseAndStoreNewsItems(std::string_view newsChunk);
    void ParseStoredNews();
    // a.b.c as a × 100000 + b × 1000 + c; -1 when the text is not of that form.
    static int GetVersionInteger(std::string_view versionString);
    // Whether the versions field accepts this game.
    static bool VersionsApply(std::string_view field);
    // A yyyy-mm-dd date as days since 1970-01-01; none when it does not read as one.
    static std::optional<std::int64_t> ParseIsoDay(std::string_view text);
    void DownloadFile();
    bool DownloadPending() const { return downloadPending; }

private:
    void Downloaded(const WebResult& result);
    SettingsStore* Settings() const;
    bool downloadPending = false;
    std::shared_ptr<TolvNewsManager*> alive;  // lets a late web answer find us gone
};

}  // namespace brv

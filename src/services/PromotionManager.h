#pragma once
// Lets the game be steered through a small instruction file fetched at start-up: gifts of
// loot to one player, a promotion with its dialog and link, the link social posts carry, and
// the advertising switches. Each instruction has a number; the progress record keeps the
// highest one used up, so gifts and shown promotions act once per player. The advertising
// hooks live here too and do nothing: no advertising network is attached.
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <functional>
#include <vector>

namespace brv {

class SettingsStore;
struct WebResult;

class PromotionManager : public Component {
public:
    static inline PromotionManager* Instance = nullptr;

    static inline std::string PromoInstructionNumber;
    static inline bool PromoReady = false;
    static inline std::string PromoShortDesc, PromoLongDesc, PromoURL;
    static inline std::int32_t PromoCoinReward = 0;

    // A gift is a whole number of loot below this.
    static constexpr int MaxGift = 1000000;
    static constexpr std::size_t MaxLineBytes = 4096;
    static constexpr int MaxLines = 2000;
    static constexpr std::size_t MaxTitleBytes = 120, MaxTextBytes = 1000;

    bool TestMode = false;
    bool BalancesAvailable = false, interstitialIsAvailable = false, featuredOfferIsAvailable = false;
    bool ShowInterstitialAds = true;
    bool ShowIncentivizedAds = true;
    bool ShowQyxAd = false;
    float nextTimeToShowAd = 0, nextTimeToShowQYXAd = 0;
    std::string url;  // the build's instruction file unless the scene gives one
    // Shows a pending promotion by itself once the game is between runs. Sessions driven by a
    // script or the autopilot turn it off, as they do the other boxes.
    bool OfferPromotions = true;
    // The boxes' texts.
    std::string AwardHeader = "Coins Awarded!";
    std::string AwardPrefix = "You've been gifted ";
    std::string AwardSuffix = " coins!";
    std::string CancelText = "Cancel";
    std::string OkText = "OK";
    // Seconds since 1970 as the check schedule sees them; tests fix it.
    std::function<std::int64_t()> Clock;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Initialize();
    // Carries out the instructions of a downloaded file.
    void ProcessInstructions(std::string_view text);
    bool ShowPromo();
    bool TimeToCheckAgain();
    void ClearPromo();
    bool DownloadPending() const { return downloadPending; }

    // Advertising hooks: without effect in this game.
    void ShowAd() {}
    bool W3IShowOfferWall() { return false; }
    void RedeemCurrency() {}
    void GetAndCacheOffers() {}
    void OnApplicationFocus(bool /*focus*/) {}

    // "true"/"false" in any letter case; none for anything else.
    static std::optional<bool> ParseBool(std::string_view text);
    // A gift's loot: a positive whole number below MaxGift.
    static std::optional<int> ParseGift(std::string_view text);

private:
    void Downloaded(const WebResult& result);
    void CarryOut(int number, const std::vector<std::string_view>& f);
    void UseInstruction(int number);
    void Award(int loot);
    SettingsStore* Settings() const;
    bool downloadPending = false;
    std::shared_ptr<PromotionManager*> alive;
};

}  // namespace brv

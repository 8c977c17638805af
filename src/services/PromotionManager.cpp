/*
 * Downloads a list of numbered instructions and acts on it. Initialize needs Awake to have run,
 * since that sets the default address and the guard the download callback checks. The reply passes
 * through Downloaded and ProcessInstructions, which filters lines by number, to CarryOut, which
 * acts at once except for a promotion: that waits in the static Promo fields until Update finds a
 * moment to show it. UseInstruction raises the record that keeps a gift or promotion from
 * repeating. TimeToCheckAgain keeps a separate schedule in the settings store, which a NEXT
 * instruction can change.
 */
#include "services/PromotionManager.h"

#include "core/Log.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/WebGet.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "progression/ProgressManager.h"
#include "run/GameMaster.h"
#include "services/PlainText.h"
#include "services/Social.h"
#include "services/WebAddresses.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"
#include "ui/NumberFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

// Keeps empty fields, so "5;;x" gives "5", "" and "x", and returns at least one part even for
// empty text; ProcessInstructions relies on that when it reads f[0]. The parts are views and last
// only as long as the text behind them.
std::vector<std::string_view> SplitFields(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (;;) {
        std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::optional<int> Whole(std::string_view text) {
    text = Trimmed(text);
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12x" stops early and 99999999999 is out of range for
    // int, and both give none.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

constexpr std::string_view kNextFeatureCheck = "BRV NextFeatureCheck";
constexpr std::string_view kNextPromoBump = "BRV NextPromoBump";
constexpr std::string_view kAdTimer = "BRV Ad Timer";
constexpr std::int64_t kDefaultHours = 4;

}  // namespace

std::optional<bool> PromotionManager::ParseBool(std::string_view text) {
    text = Trimmed(text);
    if (SameIgnoringCase(text, "true")) return true;
    if (SameIgnoringCase(text, "false")) return false;
    return std::nullopt;
}

std::optional<int> PromotionManager::ParseGift(std::string_view text) {
    std::optional<int> loot = Whole(text);
    if (!loot || *loot <= 0 || *loot >= MaxGift) return std::nullopt;
    return loot;
}

bool PromotionManager::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Bool("TestMode", TestMode);
    r.String("url", url, "an address");
    r.Text("AwardHeader", AwardHeader);
    r.Text("AwardPrefix", AwardPrefix);
    r.Text("AwardSuffix", AwardSuffix);
    r.Text("CancelText", CancelText);
    r.Text("OkText", OkText);
    return r.Ok();
}

void PromotionManager::Awake() {
    Instance = this;
    if (url.empty()) url = WebAddresses::Promotions;
    // Callbacks hold a weak reference to this shared pointer instead of a bare this, so they can
    // tell whether the component is still there.
    alive = std::make_shared<PromotionManager*>(this);
    if (TestMode) Log::Warning("PROMO: TEST MODE.  Do not ship with this on!");
}

void PromotionManager::OnDestroy() {
    // Until the member itself is destroyed a callback can still lock it, so the pointer inside is
    // nulled to make late callbacks do nothing.
    if (alive) *alive = nullptr;
    if (Instance == this) Instance = nullptr;
}

SettingsStore* PromotionManager::Settings() const { return GetScene().Services().settings; }

void PromotionManager::Initialize() {
    // Each switch on its own: one stored without the other keeps the other's default.
    if (SettingsStore* settings = Settings()) {
        // A stored value that is neither true nor false counts as true.
        if (settings->HasKey("ShowInterstitialAds"))
            ShowInterstitialAds = ParseBool(settings->GetString("ShowInterstitialAds")).value_or(true);
        if (settings->HasKey("ShowIncentivizedAds"))
            ShowIncentivizedAds = ParseBool(settings->GetString("ShowIncentivizedAds")).value_or(true);
    }
    WebClient* web = GetScene().Services().web;
    if (url.empty() || !web) {
        Log::Info("PROMO: no promotion address in this build");
        return;
    }
    Log::Info("PROMO: Downloading promo file file: " + url);
    // Set before the request, so a reply delivered inside Get would still end with the flag
    // cleared.
    downloadPending = true;
    std::weak_ptr<PromotionManager*> self = alive;
    web->Get(url, [self](const WebResult& result) {
        if (auto me = self.lock(); me && *me) (*me)->Downloaded(result);
    });
}

void PromotionManager::Downloaded(const WebResult& result) {
    downloadPending = false;
    if (!result.success) {
        Log::Info("PROMO: " + result.error);
        return;
    }
    if (!LooksLikeText(result.text)) {
        Log::Info("PROMO: the instruction file is not text; ignored");
        return;
    }
    ProcessInstructions(result.text);
}

void PromotionManager::ProcessInstructions(std::string_view text) {
    // A new file withdraws a promotion that has not been shown yet, unless it offers one again.
    PromoReady = false;
    int lines = 0;
    for (std::string_view line : SplitFields(text, '\n')) {
        if (++lines > MaxLines) break;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > MaxLineBytes) continue;
        const std::vector<std::string_view> f = SplitFields(line, ';');
        std::optional<int> number = Whole(f[0]);
        if (!number || f.size() < 2) continue;
        const ProgressManager* progress = ProgressManager::SharedInstance;
        // Read afresh for each line, because CarryOut may have raised it: after a gift numbered 7,
        // later lines numbered 5 or 7 are skipped. A number below 0 passes whatever the record
        // says, and as UseInstruction ignores it, it acts again with every file.
        const int last = progress ? progress->GetLastInstruction() : 0;
        if (*number < 0 || *number > last) CarryOut(*number, f);
    }
}

void PromotionManager::UseInstruction(int number) {
    ProgressManager* progress = ProgressManager::SharedInstance;
    // Only ever upwards: a lower number would let a used-up gift pay again.
    if (progress && number >= 0 && number > progress->GetLastInstruction()) progress->SetLastInstruction(number);
}

void PromotionManager::Award(int loot) {
    if (ProgressManager* progress = ProgressManager::SharedInstance) progress->AddLoot(loot, false, true);
    if (DialogManager* dialogs = DialogManager::SharedInstance)
        dialogs->AddOKDialogBox(AwardHeader, AwardPrefix + FormatCount(loot) + AwardSuffix);
}

void PromotionManager::CarryOut(int number, const std::vector<std::string_view>& f) {
    const std::string_view command = f[1];
    SettingsStore* settings = Settings();
    // Gives empty text for a missing field, which the checks below reject, so the commands that
    // use it need no length test of their own.
    auto arg = [&](std::size_t i) { return i < f.size() ? f[i] : std::string_view(); };
    if (command == "AWARD") {
        if (f.size() < 4) return;
        ProgressManager* progress = ProgressManager::SharedInstance;
        const std::optional<int> loot = ParseGift(f[3]);
        if (loot && progress && SameIgnoringCase(Trimmed(f[2]), progress->UserID())) Award(*loot);
        else if (!loot) Log::Info("PROMO: a gift that is not a whole number from 1 to 999999 is ignored");
        // The number is used up even when the gift is for another player or its amount is invalid,
        // so the line is not considered again.
        UseInstruction(number);
    } else if (command == "PROMO") {
        if (f.size() < 6 || f[2] != "yes") return;
        PromoReady = true;
        // The number is only remembered here; ShowPromo uses it up once a box is open. A later
        // PROMO line that is carried out replaces this one.
        PromoInstructionNumber = std::to_string(number);
        PromoShortDesc = PlainText(f[3], MaxTitleBytes);
        PromoLongDesc = PlainText(f[4], MaxTextBytes);
        PromoURL = std::string(f[5]);
        PromoCoinReward = f.size() >= 7 ? ParseGift(f[6]).value_or(0) : 0;
    } else if (command == "NEXT") {
        const std::string hours(Trimmed(arg(2)));
        char* end = nullptr;
        // strtod also accepts "inf" and "nan", hence the finite test; NAN makes an empty field
        // fail the same way. The upper limit, 24 * 366, is 8784 hours.
        const double h = hours.empty() ? NAN : std::strtod(hours.c_str(), &end);
        if (std::isfinite(h) && end && *end == '\0' && h > 0 && h <= 24 * 366 && settings)
            settings->SetString(kNextPromoBump, hours);
    } else if (command == "ADTIMER") {
        if (std::optional<int> seconds = Whole(arg(2)); seconds && settings) settings->SetInt(kAdTimer, *seconds);
    } else if (command == "TWITTERURL") {
        const std::string_view link = Trimmed(arg(2));
        if (!IsWebAddress(link)) return;
        if (TweetPile* pile = TweetPile::SharedInstance) pile->TweetURL = std::string(link);
        if (settings) settings->SetString("TweetURL", link);
    } else if (command == "W3IADS") {
        std::optional<bool> on = ParseBool(arg(3));
        if (!on) return;
        if (arg(2) == "Interstitial") ShowInterstitialAds = *on;
        else if (arg(2) == "Incentivized") ShowIncentivizedAds = *on;
        else return;
        // The trimmed text is stored in whatever letter case it came, since Initialize reads it
        // back through ParseBool.
        if (settings) settings->SetString(arg(2) == "Interstitial" ? "ShowInterstitialAds" : "ShowIncentivizedAds",
                                          Trimmed(arg(3)));
    } else if (command == "QYXAD") {
        std::optional<bool> on = ParseBool(arg(2));
        if (!on) return;
        ShowQyxAd = *on;
        if (settings) settings->SetString("ShowQyxAd", Trimmed(arg(2)));
    }
}

void PromotionManager::Update() {
    // PromoReady stays set while a dialog is open or ShowPromo refuses, so the offer is tried
    // again on later updates.
    if (!PromoReady || !OfferPromotions || DialogManager::AnyOpen()) return;
    ShowPromo();
}

bool PromotionManager::ShowPromo() {
    const GameMaster* master = GameMaster::SharedInstance;
    const GameMode mode = master ? master->CurrentGameMode : GameMode::None;
    if (!PromoReady || (mode != GameMode::Staging && mode != GameMode::Menu)) return false;
    DialogManager* dialogs = DialogManager::SharedInstance;
    DialogBox* box = dialogs ? dialogs->AddDialogBox(PromoShortDesc, PromoLongDesc) : nullptr;
    if (!box) return false;
    // Used up when the box opens, not when a button is pressed, so a cancelled promotion with a
    // positive number is not offered again.
    if (std::optional<int> number = Whole(PromoInstructionNumber)) UseInstruction(*number);
    // The box keeps the promotion as it was opened.
    const std::string link = PromoURL;
    const int reward = PromoCoinReward;
    // Clears PromoReady so that Update does not open a second box; this is why link and reward
    // were copied first, and the button holds its own copies.
    ClearPromo();
    box->AddDismissButton(CancelText);
    std::weak_ptr<PromotionManager*> self = alive;
    box->AddButton(OkText, [self, link, reward] {
        auto me = self.lock();
        if (!me || !*me) return;
        PromotionManager& promotions = **me;
        if (IsWebAddress(link)) {
            if (Platform* platform = promotions.GetScene().Services().platform) platform->OpenAddress(link);
        } else {
            Log::Info("PROMO: the promotion's link is not a web address; not opened");
        }
        if (reward > 0) promotions.Award(reward);
    });
    return true;
}

void PromotionManager::ClearPromo() {
    PromoReady = false;
    PromoInstructionNumber.clear();
    PromoShortDesc.clear();
    PromoLongDesc.clear();
    PromoURL.clear();
    PromoCoinReward = 0;
}

bool PromotionManager::TimeToCheckAgain() {
    // Test mode answers at once and leaves the stored schedule alone.
    if (TestMode) return true;
    SettingsStore* settings = Settings();
    const std::int64_t now = Clock ? Clock() : std::int64_t(std::time(nullptr));
    // Without a stored time the first call only starts the clock: with now at 1000000 it stores
    // 1014400, four hours on, and returns false.
    std::int64_t next = now + kDefaultHours * 3600;
    if (settings && settings->HasKey(kNextFeatureCheck)) {
        const std::string stored = settings->GetString(kNextFeatureCheck);
        std::int64_t value = 0;
        auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
        if (ec == std::errc() && end == stored.data() + stored.size()) next = value;
    } else if (settings) {
        settings->SetString(kNextFeatureCheck, std::to_string(next));
    }
    if (now < next) return false;
    double hours = double(kDefaultHours);
    if (settings && settings->HasKey(kNextPromoBump)) {
        const std::string stored = settings->GetString(kNextPromoBump);
        char* end = nullptr;
        const double h = std::strtod(stored.c_str(), &end);
        if (std::isfinite(h) && end && *end == '\0' && h > 0) hours = h;
    }
    // Counted from now rather than from the time that was due: a stored "0.5" adds 1800 seconds,
    // however late the check came.
    next = now + std::int64_t(hours * 3600.0);
    if (settings) settings->SetString(kNextFeatureCheck, std::to_string(next));
    return true;
}

}  // namespace brv

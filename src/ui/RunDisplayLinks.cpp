/*
 * Carries requests from the run to the display without the callers knowing which panels exist.
 * Banner, objective and fanfare calls look up a panel's SharedInstance and do nothing, or take a
 * fallback, when it is null. Proc and potion texts instead become Announcement records, which go
 * to the registered sink and then into a short history. The metabolism flag, the demonstration
 * flag and the count of ended demonstrations are file-level state that the display polls; it lasts
 * as long as the program and changes only through the setters here.
 */
#include "ui/RunDisplayLinks.h"

#include "ui/FeatsBanners.h"
#include "ui/GameText.h"
#include "ui/RunDisplay.h"

namespace brv::RunDisplayLinks {

void FlashMultiplier() {
    if (MultiplierVisibility* m = MultiplierVisibility::SharedInstance) m->Flash = true;
}
// The records take the feats banner; without one they rise as the proc texts do.
void ShowHighScoreBanner() {
    if (MidRunAchievement* banner = MidRunAchievement::SharedInstance) {
        banner->Object().SetActive(true);
        banner->DisplayHighScore = true;
    } else if (ProcPanel* panel = ProcPanel::SharedInstance) {
        panel->TriggerProc(GameText::Get("hud.highScore"));
    }
}
void ShowBestDistanceBanner() {
    if (MidRunAchievement* banner = MidRunAchievement::SharedInstance) {
        banner->Object().SetActive(true);
        banner->DisplayBestDistance = true;
    } else if (ProcPanel* panel = ProcPanel::SharedInstance) {
        panel->TriggerProc(GameText::Get("hud.bestDistance"));
    }
}

void RunStarting() {
    if (MidRunAchievement* banner = MidRunAchievement::SharedInstance) banner->ClearQueue();
    if (ObjectivePanel* objective = ObjectivePanel::SharedInstance) {
        objective->Object().SetActive(true);
        objective->ShowObjective();
    }
}

void AchievementEarned(const Achievement& achievement) {
    if (MidRunAchievement* banner = MidRunAchievement::SharedInstance) banner->AccomplishAchievement(achievement);
}

// The single record is created on first use and handed out by reference, so a caller can also
// reset it.
FanfareRequest& LastFanfare() {
    static FanfareRequest request;
    return request;
}

void ShowCollectibleFanfare(const std::string& phrase, CollectibleType type) {
    FanfareRequest& r = LastFanfare();
    r.phrase = phrase;
    r.type = type;
    // Counted even when no fanfare screen exists, so two requests with the same phrase and type
    // can still be told apart.
    ++r.count;
    if (CollectibleFanfare* fanfare = CollectibleFanfare::SharedInstance) {
        // The phrase is set before the object is activated and the collectible spawned, so both
        // steps find it in place.
        fanfare->Phrase = phrase;
        fanfare->Object().SetActive(true);
        fanfare->SpawnCollectible(type);
    }
}

namespace {
std::vector<Announcement> recent;
void (*announcementSink)(const Announcement&) = nullptr;
bool manaMetabolismActive = false;

// The sink must see the text before it is moved into the history; after the move it would be
// empty. At 32 entries the oldest is dropped first, so the 33rd announcement pushes out the first.
void Announce(Announcement a) {
    if (announcementSink) announcementSink(a);
    if (recent.size() >= 32) recent.erase(recent.begin());
    recent.push_back(std::move(a));
}
}  // namespace

void TriggerProc(std::string_view text) { Announce({Announcement::Kind::Proc, std::string(text), {1, 1, 1, 1}}); }

void PlayPotionLabel(std::string_view text, glm::vec4 colour) {
    Announce({Announcement::Kind::PotionLabel, std::string(text), colour});
}

namespace {
// The sign becomes a string of one character and the name is appended: '+' and "Valor" give
// "+Valor".
std::string Signed(char sign, std::string_view name) {
    std::string text(1, sign);
    text.append(name);
    return text;
}
}  // namespace

void PlayPotionDrink(std::string_view potionName) { PlayPotionLabel(Signed('+', potionName), {0, 1, 0, 1}); }
void PlayPotionUnDrink(std::string_view potionName) { PlayPotionLabel(Signed('-', potionName), {1, 0, 0, 1}); }

void SetManaMetabolismActive(bool active) { manaMetabolismActive = active; }
bool ManaMetabolismActive() { return manaMetabolismActive; }

const std::vector<Announcement>& RecentAnnouncements() { return recent; }
void ClearAnnouncements() { recent.clear(); }
void SetAnnouncementSink(void (*sink)(const Announcement&)) { announcementSink = sink; }

namespace {
bool demonstrating = false;
int demonstrationsEndedByPlayer = 0;
}  // namespace
void SetDemonstrating(bool on) { demonstrating = on; }
bool Demonstrating() { return demonstrating; }
void DemonstrationEndedByPlayer() { ++demonstrationsEndedByPlayer; }
int DemonstrationsEndedByPlayer() { return demonstrationsEndedByPlayer; }

}  // namespace brv::RunDisplayLinks

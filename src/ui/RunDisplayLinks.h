#pragma once
// What the run asks of the screens drawn over it: the multiplier's flash, the mid-run record
// banners and the collectible fanfare of the feats screens. Until those screens exist each call
// shows nothing; the latest fanfare request is kept so that it can be checked.
#include "progression/ProgressEnums.h"

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace brv {
struct Achievement;
}

namespace brv::RunDisplayLinks {

void FlashMultiplier();
void ShowHighScoreBanner();
void ShowBestDistanceBanner();

struct FanfareRequest {
    std::string phrase;
    CollectibleType type = CollectibleType::Max;
    int count = 0;  // requests so far
};
void ShowCollectibleFanfare(const std::string& phrase, CollectibleType type);
FanfareRequest& LastFanfare();
// A run starts: the banner's queue is emptied and the run's challenge is shown.
void RunStarting();
// An achievement was earned outside staging: the banner announces it during a run.
void AchievementEarned(const Achievement& achievement);

// The announcers the potion and trinket managers call. The run display's panels show them once
// they exist; every announcement is also kept (the latest few) so that it can be checked.
struct Announcement {
    enum class Kind { Proc, PotionLabel } kind = Kind::Proc;
    std::string text;
    glm::vec4 colour{1, 1, 1, 1};
};
void TriggerProc(std::string_view text);  // the proc panel: "Monkey Paw!", "Valor Chugged!"
void PlayPotionLabel(std::string_view text, glm::vec4 colour);
void PlayPotionDrink(std::string_view potionName);    // "+" and the name in green
void PlayPotionUnDrink(std::string_view potionName);  // "-" and the name in red
// The mana crystals' metabolism look (the mana metabolism potion is equipped).
void SetManaMetabolismActive(bool active);
bool ManaMetabolismActive();
const std::vector<Announcement>& RecentAnnouncements();  // oldest first, at most 32
void ClearAnnouncements();
// Where the run display shows an announcement; empty until it exists.
void SetAnnouncementSink(void (*sink)(const Announcement&));

// The attract mode's demonstration, for the display to say so; a press of the player's that
// ended one is counted, and the display answers that the game is ready.
void SetDemonstrating(bool on);
bool Demonstrating();
void DemonstrationEndedByPlayer();
int DemonstrationsEndedByPlayer();

}  // namespace brv::RunDisplayLinks

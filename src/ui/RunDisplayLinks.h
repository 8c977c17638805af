#pragma once
// What the run asks of the screens drawn over it: the multiplier's flash, the mid-run record
// banners and the collectible fanfare of the feats screens. Until those screens exist each call
// shows nothing; the latest fanfare request is kept so that it can be checked.
#include "progression/ProgressEnums.h"

#include <string>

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

}  // namespace brv::RunDisplayLinks

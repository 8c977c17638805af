/*
 * Keeps one process-wide fanfare request that each ShowCollectibleFanfare call overwrites while
 * raising its count; the other three calls have empty bodies.
 */
#include "ui/RunDisplayLinks.h"

namespace brv::RunDisplayLinks {

void FlashMultiplier() {}
void ShowHighScoreBanner() {}
void ShowBestDistanceBanner() {}

FanfareRequest& LastFanfare() {
    static FanfareRequest request;
    return request;
}

void ShowCollectibleFanfare(const std::string& phrase, CollectibleType type) {
    FanfareRequest& r = LastFanfare();
    r.phrase = phrase;
    r.type = type;
    ++r.count;
}

}  // namespace brv::RunDisplayLinks

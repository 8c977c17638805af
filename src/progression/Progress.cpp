/*
 * Fills in what a fresh record lacks: the starting outfit, and a user id that is created on first
 * request and then read back.
 */
#include "progression/Progress.h"

#include "engine/io/SettingsStore.h"
#include "engine/io/Uuid.h"

namespace brv {

void Progress::InitSkin() {
    if (UnlockedSkins.empty()) UnlockedSkins.push_back(SkinTypes::Brevarion);
}

void Progress::InitID(SettingsStore& settings) {
    if (settings.GetString(userIdKey).empty()) settings.SetString(userIdKey, NewUuidV4());
}

std::string Progress::UserID(SettingsStore& settings) {
    InitID(settings);
    return settings.GetString(userIdKey);
}

}  // namespace brv

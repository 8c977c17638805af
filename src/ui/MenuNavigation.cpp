/*
 * Works out from the open boxes, the options screen and the game master's state whether the
 * interface takes the direction keys, and hands the answer to its router.
 */
#include "ui/MenuNavigation.h"

#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"
#include "run/GameMaster.h"
#include "ui/DialogManager.h"
#include "ui/OptionsScreen.h"

namespace brv {

bool MenuNavigationWanted() {
    // Asked before the game master, so an open box or options screen gets navigation even without
    // one.
    if (DialogManager::AnyOpen() || OptionsScreen::IsOpen()) return true;
    const GameMaster* gm = GameMaster::SharedInstance;
    if (!gm) return false;
    return gm->Paused || gm->CurrentGameMode == GameMode::Menu || gm->CurrentGameMode == GameMode::GameOver;
}

void UpdateMenuNavigation(Scene& scene) {
    if (UiSystem* ui = scene.Services().ui) ui->Router().navigation = MenuNavigationWanted();
}

bool MenuNavigationFramed(const Scene& scene) {
    const UiSystem* ui = scene.Services().ui;
    return ui && ui->Router().NavFocused();
}

}  // namespace brv

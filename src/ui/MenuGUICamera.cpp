/*
 * Flies the menu camera between two poses with tweens and moves the game mode along with it.
 * ZoomIn and ZoomOut switch cameras, set the start pose and the mode, then play the tweens;
 * ZoomedIn and ZoomedOut finish the change when the last tween ends. The flying flag covers the
 * time between, and MenuButton and MenuScreens read it through Flying().
 */
#include "ui/MenuGUICamera.h"

#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEvents.h"
#include "progression/ProgressManager.h"
#include "run/GameMaster.h"
#include "ui/MenuInputAids.h"
#include "ui/ScreenWipe.h"

#include <nlohmann/json.hpp>

namespace brv {

bool MenuGUICamera::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("MainGameCamera", mainCameraName, "an object name");
    r.String("ZoomInEvent", ZoomInEvent);
    r.String("ZoomOutEvent", ZoomOutEvent);
    auto pose = [&](const char* key, Pose& out) {
        r.Object(key, [&](FieldReader& p) {
            p.Vec3("position", out.position);
            p.Vec3("rotation", out.rotation);
        });
    };
    pose("ZoomedOutTransform", ZoomedOutTransform);
    pose("ZoomedInTransform", ZoomedInTransform);
    return r.Ok();
}

void MenuGUICamera::Awake() {
    SharedInstance = this;
    MainGameCamera = GetScene().FindAny(mainCameraName);
}

void MenuGUICamera::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

void MenuGUICamera::Start() {
    // The run camera draws until the first flight.
    SetCameras(true, false);
}

void MenuGUICamera::SetCameras(bool runCamera, bool menuCamera) {
    if (GameObject* run = MainGameCamera.Get())
        if (auto* camera = run->GetComponent<CameraComponent>()) camera->SetEnabled(runCamera);
    if (auto* camera = Object().GetComponent<CameraComponent>()) camera->SetEnabled(menuCamera);
}

void MenuGUICamera::Place(const Pose& pose) {
    GetTransform().SetPosition(pose.position);
    GetTransform().SetEulerAngles(pose.rotation);
}

// Plays every tween of the event and calls done once, from the tween that ends last. With delays 0
// and 0.5 and durations 1.0 and 0.8 the ends are 1.0 and 1.3, so the second tween carries the
// callback.
void MenuGUICamera::Play(const std::string& event, void (MenuGUICamera::*done)()) {
    flying = true;
    std::vector<Tween*> tweens = TweenEvents::Find(Object(), event);
    Tween* last = nullptr;
    for (Tween* t : tweens) {
        // A callback left from an earlier play of the same tween could report arrival too soon.
        t->onComplete = nullptr;
        if (!last || t->delay + t->duration > last->delay + last->duration) last = t;
    }
    if (!last) {
        (this->*done)();  // nothing to fly: arrive at once
        return;
    }
    last->onComplete = [this, done] { (this->*done)(); };
    // Started only after the callback is in place, so the end of the flight cannot be missed.
    for (Tween* t : tweens) t->Play();
}

void MenuGUICamera::ZoomIn() {
    ShowingMenu = true;
    SetCameras(false, true);
    Place(ZoomedOutTransform);
    if (GameMaster* gm = GameMaster::SharedInstance) {
        GameMaster::SetGameGUI(gm->EquipGUI.Get(), false);
        gm->CurrentGameMode = GameMode::Menu;
        // Sync reads the game mode, so it has to follow the line that sets it.
        MenuScreens::Sync();
        gm->HideBuyLabels();
    }
    Play(ZoomInEvent, &MenuGUICamera::ZoomedIn);
}

Task MenuGUICamera::ZoomInCrossFade(float /*time*/) {
    co_await WaitEndOfFrame();
    ZoomIn();
}

void MenuGUICamera::ZoomedIn() {
    flying = false;
    // The badges bounce on landing because MainMenuGUI::Initialize leaves them alone while
    // IsZoomedIn is still false.
    if (GameMaster* gm = GameMaster::SharedInstance) gm->BounceBuyLabels();
    IsZoomedIn = true;
}

void MenuGUICamera::ZoomOut() {
    ShowingMenu = false;
    SetCameras(false, true);
    Place(ZoomedInTransform);
    // The mode changes as the flight starts, so the menu screens hide at once rather than on
    // arrival.
    if (GameMaster* gm = GameMaster::SharedInstance) gm->CurrentGameMode = GameMode::Staging;
    MenuScreens::Sync();
    Play(ZoomOutEvent, &MenuGUICamera::ZoomedOut);
}

void MenuGUICamera::ZoomedOut() {
    flying = false;
    IsZoomedIn = false;
    SetCameras(true, false);
    // The last leg of the flight blends into the run camera's own view.
    CrossFadeOut();
    // ZoomIn hid this screen. It comes back only once the tutorial is complete; with no progress
    // manager it stays hidden.
    if (const ProgressManager* pm = ProgressManager::SharedInstance; pm && pm->TutorialComplete())
        if (GameMaster* gm = GameMaster::SharedInstance) GameMaster::SetGameGUI(gm->EquipGUI.Get(), true);
}

void MenuGUICamera::OnRunAgainClicked() {
    ZoomOut();
    if (GameMaster* gm = GameMaster::SharedInstance) {
        GameMaster::SetGameGUI(gm->GameOverGUI.Get(), false);
        GameMaster::SetGameGUI(gm->PostRunFeatsGUI.Get(), false);  // it stands in for the game-over screen
        GameMaster::SetGameGUI(gm->mainMenuGUI.Get(), true);
    }
}

void MenuGUICamera::Reset() {
    flying = false;
    SetCameras(true, false);
}

void MenuGUICamera::CrossFadeOut() {
    ScreenWipe* wipe = ScreenWipe::use;
    GameObject* run = MainGameCamera.Get();
    // With no wipe or no run camera, the switch already made by SetCameras stands as a plain cut.
    if (!wipe || !run) return;
    wipe->Begin(this, &Object(), run, 1.0f);
}

}  // namespace brv

/*
 * Plays one of four parts, chosen by Kind from the object's name. The Screen part registers itself
 * as SharedInstance in Awake, finds its controls and hooks their listeners; Initialize later fills
 * those controls from ProgressManager. Slider moves go to both the record and AudioManager, while
 * the tutorial box drives TutorialManager and the path. The other parts act only in OnClick, and
 * the Secret one reaches the user id label through SharedInstance, so it does nothing until a
 * screen has woken.
 */
#include "ui/GameOptions.h"

#include "core/Log.h"
#include "dungeon/PathMaster.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/ui/UiCheckbox.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSlider.h"
#include "progression/ProgressManager.h"
#include "services/AudioManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/FrameRateLabel.h"
#include "ui/MailLink.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace brv {
namespace {
// The unsigned char parameter matters: std::toupper is undefined for negative values other than
// EOF, which a plain char can hold for bytes outside ASCII.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}
}  // namespace

bool GameOptions::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("TutorialCheck", paths.tutorial, "an object path");
    r.String("SoundSlider", paths.sound, "an object path");
    r.String("MusicSlider", paths.music, "an object path");
    r.String("UserID", paths.userId, "an object path");
    r.Text("MailSubject", MailSubject);
    r.Text("MailUserPrefix", MailUserPrefix);
    r.Text("MailBody", MailBody);
    return r.Ok();
}

// The prefixes are case-sensitive: "userId" selects the e-mail button, while an object named
// "UserID", like the default label path, falls through to Screen. Renaming an object in the scene
// can therefore change what its component does.
GameOptions::Role GameOptions::Kind() const {
    const std::string& name = Object().Name();
    if (name.starts_with("FPS")) return Role::FrameRate;
    if (name.starts_with("Secret")) return Role::Secret;
    if (name.starts_with("userId")) return Role::UserId;
    return Role::Screen;
}

void GameOptions::Awake() {
    // Hidden buttons leave here, so they never take over SharedInstance and their control handles
    // stay unset.
    if (Kind() != Role::Screen) return;
    SharedInstance = this;
    GameObject& self = Object();
    auto find = [&]<class T>(const std::string& path, Handle<T>& out) {
        // A path that finds no object leaves its handle untouched, which is why every later use
        // tests the handle first.
        if (GameObject* o = self.FindChild(path)) out = o->GetComponent<T>();
    };
    find(paths.tutorial, TutorialCheck);
    find(paths.sound, SoundSlider);
    find(paths.music, MusicSlider);
    find(paths.userId, UserID);
    // This listener captures the component, so it must not fire after the component is gone. The
    // two volume listeners call static functions and hold nothing.
    if (UiCheckbox* check = TutorialCheck.Get()) check->onChanged = [this](bool on) { OnTutorialActivate(on); };
    if (UiSlider* slider = SoundSlider.Get()) slider->onChanged = [](float v) { SetSoundVolume(v); };
    if (UiSlider* slider = MusicSlider.Get()) slider->onChanged = [](float v) { SetMusicVolume(v); };
}

void GameOptions::OnDestroy() {
    // The check keeps a screen that is destroyed late from clearing the pointer of one that has
    // since replaced it.
    if (SharedInstance == this) SharedInstance = nullptr;
}

void GameOptions::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Initialize") Initialize();
    else if (name == "OnClick") OnClick();
}

void GameOptions::Initialize() {
    ProgressManager* pm = ProgressManager::SharedInstance;
    if (Kind() != Role::Screen || !pm) return;
    // The box means "show the tutorial", so it is ticked while the tutorial is not yet complete. A
    // notifying set would run OnTutorialActivate and could wipe the tutorial progress.
    if (UiCheckbox* check = TutorialCheck.Get()) check->SetValueWithoutNotify(!pm->TutorialComplete());
    if (UiSlider* slider = SoundSlider.Get()) slider->SetValueWithoutNotify(pm->GetSoundVolume());
    if (UiSlider* slider = MusicSlider.Get()) slider->SetValueWithoutNotify(pm->GetMusicVolume());
    if (UiLabel* id = UserID.Get()) {
        id->SetText(Upper(pm->UserID()));
        // The id is hidden again on each Initialize; a click on the Secret button brings it back.
        id->Object().SetActive(false);
    }
}

void GameOptions::OnTutorialActivate(bool showTutorial) {
    ProgressManager* pm = ProgressManager::SharedInstance;
    TutorialManager* tutorial = TutorialManager::SharedInstance;
    if (showTutorial) {
        Log::Info("resetting tutorial!");
        if (pm) pm->ResetTutorialProgress();
        if (tutorial) tutorial->FullReset();
    } else {
        Log::Info("ending tutorial!");
        if (tutorial) tutorial->EndTutorialMode();
    }
    // The path is reset for either choice, after the tutorial manager has changed state.
    if (PathMaster* path = PathMaster::SharedInstance) path->ResetPathOnly();
}

std::string GameOptions::SupportLink(const std::string& userId) const {
    // The id goes into the subject in upper case, as the label shows it: with the default prefix,
    // "ab12" makes the subject end in "UserID: AB12".
    return MailLink(BRV_SUPPORT_MAILBOX, MailSubject + MailUserPrefix + Upper(userId), MailBody);
}

void GameOptions::OnClick() {
    switch (Kind()) {
        case Role::FrameRate: FrameRateLabel::Shown = !FrameRateLabel::Shown; break;
        case Role::Secret:
            // This only shows the id, so a second click does not hide it.
            if (GameOptions* screen = SharedInstance; screen && screen->UserID) screen->UserID->Object().SetActive(true);
            break;
        case Role::UserId: {
            Log::Info("want to open email");
            ProgressManager* pm = ProgressManager::SharedInstance;
            if (Platform* platform = GetScene().Services().platform; platform && pm)
                platform->OpenAddress(SupportLink(pm->UserID()));
            break;
        }
        case Role::Screen: break;
    }
}

void GameOptions::SetSoundVolume(float volume) {
    // The record and the audio service are updated independently, so a missing one does not keep
    // the volume from reaching the other.
    if (ProgressManager* pm = ProgressManager::SharedInstance) pm->SetSoundVolume(volume);
    if (AudioManager* audio = AudioManager::Instance) {
        audio->SoundVolume = volume;
        audio->UpdateSoundVolumes();
    }
}

void GameOptions::SetMusicVolume(float volume) {
    if (ProgressManager* pm = ProgressManager::SharedInstance) pm->SetMusicVolume(volume);
    if (AudioManager* audio = AudioManager::Instance) {
        audio->MusicVolume = volume;
        audio->UpdateSoundVolumes();
    }
}

void GameOptions::ApplyStoredVolumes() {
    AudioManager* audio = AudioManager::Instance;
    if (!audio) return;
    // The values come through the getters, so with no record the audio service gets 1.0 for both
    // volumes.
    audio->SoundVolume = GetSoundVolume();
    audio->MusicVolume = GetMusicVolume();
    audio->UpdateSoundVolumes();
}

float GameOptions::GetSoundVolume() {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    return pm ? pm->GetSoundVolume() : 1.0f;
}

float GameOptions::GetMusicVolume() {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    return pm ? pm->GetMusicVolume() : 1.0f;
}

}  // namespace brv

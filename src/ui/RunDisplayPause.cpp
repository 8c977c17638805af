// Pause: the button, the plate's buttons and the resume count-down, which counts real time
// because the game's time stands still while paused.
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "engine/ui/UiLabel.h"
#include "knight/Character.h"
#include "run/GameMaster.h"
#include "services/AudioManager.h"
#include "ui/RunDisplay.h"

#include <any>
#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {

namespace {
// The pointer form of any_cast gives null for an argument of another type instead of throwing. A
// release, which carries false, is therefore turned down just as a wrong argument is.
bool IsPressDown(std::string_view name, const MessageArg& arg) {
    if (name != "OnPress") return false;
    const bool* down = std::any_cast<bool>(&arg);
    return down && *down;
}
}  // namespace

void PauseButton::Awake() {
    RunDisplayElement::Awake();
    // The parent is what gets shown and hidden, so whatever sits beside the button under it comes
    // and goes too.
    parentGO = Object().Parent();
}

void PauseButton::UpdateVisibility() {
    GameObject* parent = parentGO.Get();
    const GameMaster* gm = GameMaster::SharedInstance;
    if (!parent || !gm) return;
    const bool show = !gm->Paused && Running();
    // SetActive is called only on a change, so this can be called as often as wanted.
    if (parent->ActiveSelf() != show) parent->SetActive(show);
}

void PauseButton::OnMessage(std::string_view name, const MessageArg& arg) {
    if (!IsPressDown(name, arg)) return;
    GameMaster* gm = GameMaster::SharedInstance;
    // ResumeButton calls the same Pause() to leave a pause, so a press that arrives while the game
    // is paused must not get through here.
    if (!gm || gm->Paused) return;
    gm->Pause();
    // Hidden at once, without waiting for the next UpdateVisibility.
    if (GameObject* parent = parentGO.Get()) parent->SetActive(false);
}

bool ResumeButton::Configure(const nlohmann::json& f, std::string* error) {
    if (!RunDisplayElement::Configure(f, error)) return false;
    FieldReader r(f, error);
    r.String("PausePanel", pausePanelPath, "an object path");
    return r.Ok();
}

void ResumeButton::Awake() {
    RunDisplayElement::Awake();
    PausePanel = pausePanelPath.empty() ? nullptr : GetScene().FindAny(pausePanelPath);
}

void ResumeButton::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnClick") return;
    GameMaster* gm = GameMaster::SharedInstance;
    // Only a pause that is not already counting down is left.
    if (gm && gm->Paused) gm->Pause();
    // The panel is hidden whether or not there was a pause to leave.
    if (GameObject* panel = PausePanel.Get()) panel->SetActive(false);
}

void QuitRunButton::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnClick") return;
    if (GameMaster* gm = GameMaster::SharedInstance; gm && gm->Paused) gm->ConfirmEndRun();
}

bool ResumePlate::Configure(const nlohmann::json& f, std::string* error) {
    if (!RunDisplayElement::Configure(f, error)) return false;
    FieldReader r(f, error);
    r.Float("ResumeTimerStart", ResumeTimerStart);
    r.String("PauseSprite", pauseSpritePath, "an object path");
    r.String("PauseLabel", pauseLabelPath, "an object path");
    r.String("CountLabel", countLabelPath, "an object path under this one");
    r.String("PausePlate", pausePlatePath, "an object path");
    // A start of zero or less would let the first Update of a count-down end the pause at once.
    r.Require(ResumeTimerStart > 0.0f, "ResumeTimerStart must be positive");
    return r.Ok();
}

void ResumePlate::Awake() {
    RunDisplayElement::Awake();
    Scene& scene = GetScene();
    // These objects are looked up in the whole scene, while the count label must lie under this
    // object. An empty path gives a null handle, which the later steps skip.
    auto find = [&](const std::string& p) -> ObjectHandle { return p.empty() ? nullptr : scene.FindAny(p); };
    PauseSprite = find(pauseSpritePath);
    PauseLabel = find(pauseLabelPath);
    PausePlate = find(pausePlatePath);
    GameObject* count = countLabelPath.empty() ? nullptr : Object().FindChild(countLabelPath);
    CountLabel = count ? count->GetComponent<UiLabel>() : nullptr;
    // Must be read before the first Reset, which writes BaseScale back to the label. Start calls
    // Reset only after Awake has run.
    if (CountLabel) BaseScale = CountLabel->scale;
}

void ResumePlate::Start() { Reset(); }

void ResumePlate::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "ResetPlate") Reset();
    else if (name == "StartCountDown") Resume();
}

// Returns the plate to its paused look and drops a running count-down without resuming the game.
void ResumePlate::Reset() {
    ResumeTimerStartTime = GetScene().Time().RealtimeSinceStartup();
    if (CountLabel) {
        CountLabel->scale = BaseScale;
        CountLabel->SetText("");
        CountLabel->Object().SetActive(false);
    }
    if (GameObject* s = PauseSprite.Get()) s->SetActive(true);
    if (GameObject* l = PauseLabel.Get()) l->SetActive(true);
    Resuming = false;
    ResumeTimer = ResumeTimerStart;
}

void ResumePlate::Resume() {
    // A second StartCountDown during the count neither restarts the time nor plays the sound
    // again.
    if (Resuming) return;
    ResumeTimerStartTime = GetScene().Time().RealtimeSinceStartup();
    ResumeTimer = ResumeTimerStart;
    AudioManager::Play("pause");
    Resuming = true;
    // Rounded up, so a start of 2.5 shows 3 first. Storing that number here keeps Update from
    // taking it for a change and repeating the sound just played.
    secondscheck = int(std::ceil(ResumeTimerStart));
    if (CountLabel) {
        CountLabel->Object().SetActive(true);
        CountLabel->SetText(std::to_string(secondscheck));
        CountLabel->scale = BaseScale;
    }
    if (GameObject* s = PauseSprite.Get()) s->SetActive(false);
    if (GameObject* l = PauseLabel.Get()) l->SetActive(false);
}

void ResumePlate::Update() {
    // Only a count-down that runs may end the pause: a timer left at its end must not undo a
    // later stop of the game's time.
    if (!Resuming) return;
    const double now = GetScene().Time().RealtimeSinceStartup();
    // Worked out from the start time each frame rather than summed up, so frame lengths cannot
    // make it drift.
    ResumeTimer = ResumeTimerStart - float(now - ResumeTimerStartTime);
    const int shown = int(std::ceil(ResumeTimer));
    if (CountLabel) {
        // The fraction makes each number swell and shrink: with 2.6 seconds left the label reads 3
        // at 1.2 times its scale, and it nears the base scale as the timer nears 2.0.
        const float frac = ResumeTimer - std::floor(ResumeTimer);
        CountLabel->scale = (1.0f + frac / 3.0f) * BaseScale;
        if (shown > 0) CountLabel->SetText(std::to_string(shown));
    }
    // The sound plays once for each new number. Zero is left silent and is not written to the
    // label.
    if (shown != secondscheck) {
        secondscheck = shown;
        if (shown > 0) AudioManager::Play("pause");
    }
    // The pause ends with up to 0.03 seconds still to go, so the timer need not reach zero
    // exactly.
    if (ResumeTimer <= 0.03f) EndPause();
}

void ResumePlate::EndPause() {
    if (CountLabel) CountLabel->Object().SetActive(false);
    if (GameObject* s = PauseSprite.Get()) s->SetActive(true);
    if (GameObject* l = PauseLabel.Get()) l->SetActive(true);
    // Cleared before the game resumes, so the next Update returns early and cannot end the pause a
    // second time.
    Resuming = false;
    if (GameObject* p = PausePlate.Get()) p->SetActive(true);
    // Comes last, when the plate is already back in its resting state.
    if (GameMaster* gm = GameMaster::SharedInstance) gm->ResumeFromPause();
}

}  // namespace brv

/*
 * Turns touch points and key presses into one pending intention for the knight. The detector
 * passes touch and mouse points to the manager, which measures them from the starting point and
 * classifies a long enough move as a gesture. Keys skip that step and go straight to UpdateIntent,
 * so both routes meet the same checks for menu, dialogs and lockdown. There the knight's state
 * decides whether a sideways gesture becomes a turn or a lane shift. While the knight is on hold,
 * a gesture starts the run instead.
 */
#include "knight/InputManager.h"

#include "engine/input/Input.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "knight/Character.h"
#include "knight/GameControls.h"
#include "progression/ProgressManager.h"
#include "run/GameMaster.h"
#include "ui/DialogManager.h"
#include "ui/OptionsScreen.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {
namespace {
float Sensitivity() {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    // Without saved progress the sensitivity is 0.75, which at the default limits needs a swipe of
    // 200 * 0.25 = 50.
    return pm ? pm->GetSensitivity() : 0.75f;
}

bool GamePaused() {
    GameMaster* gm = GameMaster::SharedInstance;
    return gm && gm->Paused;
}
}  // namespace

bool InputManager::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("IntentTimerMax", IntentTimerMax);
    r.Float("InitialInputLockdown", InitialInputLockdown);
    r.Bool("GlitterEnabled", GlitterEnabled);
    if (IntentTimerMax <= 0 || InitialInputLockdown < 0) {
        // The range message replaces whatever the reader stored in error, and the caller may pass
        // null.
        if (error) *error = "IntentTimerMax must be positive and InitialInputLockdown not negative";
        return false;
    }
    return r.Ok();
}

void InputManager::Awake() {
    SharedInstance = this;
    // Defaults go in first because the saved settings are loaded over them; without a settings
    // store they stand as they are.
    Controls = GameControls::Defaults();
    if (const SettingsStore* settings = GetScene().Services().settings) Controls.Load(*settings);
}

void InputManager::OnDestroy() {
    // Another instance may have registered since, and its pointer must survive this one's
    // destruction.
    if (SharedInstance == this) SharedInstance = nullptr;
}

// Higher sensitivity shortens the swipe. At 1.0 the product is zero, so MinSensitivity keeps a
// tiny wobble from counting as a swipe.
float InputManager::SwipeThreshold() const { return std::max(MinSensitivity, MaxSensitivity * (1.0f - Sensitivity())); }

void InputManager::TouchBegan(glm::vec2 p) {
    Character* knight = Character::SharedInstance;
    // A touch after death restarts the game unless a resurrection is pending. Returning before
    // IsTouching is set keeps the release of this same touch from counting as a tap.
    if (knight && knight->IsDead() && !knight->ResurrectionPending()) {
        if (GameMaster* gm = GameMaster::SharedInstance) gm->ResetGame(false);
        return;
    }
    TooShort = false;
    IsSwiping = true;
    swipedThisTouch = false;
    LastSwipeTime = GetScene().Time().Time();
    StartTouchPoint = UpdatedTouchPoint = LastTouchPoint = p;
    IsTouching = true;
}

void InputManager::TouchMoved(glm::vec2 p) {
    UpdatedTouchPoint = p;
    // ProcessSwipe clears IsSwiping, so one touch yields at most one gesture however far the
    // finger travels on.
    if (!IsSwiping) return;
    LastTouchPoint = p;
    if (glm::distance(StartTouchPoint, p) >= SwipeThreshold()) ProcessSwipe(p);
}

void InputManager::TouchEnded(glm::vec2 p) {
    UpdatedTouchPoint = p;
    // Must be read before the next line clears IsTouching.
    const bool wasTap = IsTouching && !swipedThisTouch;
    IsSwiping = IsTouching = false;
    // A touch that ends before it became a swipe is a tap; a tap starts the run.
    Character* knight = Character::SharedInstance;
    if (wasTap && knight && knight->Mode == CharacterMode::Hold && !GamePaused() && !DialogManager::AnyOpen() &&
        !OptionsScreen::IsOpen()) {
        GameMaster* gm = GameMaster::SharedInstance;
        if (!gm || gm->CurrentGameMode != GameMode::Menu) knight->StartClicked();
    }
}

InputGesture InputManager::ClassifySwipe(glm::vec2 delta, bool onTurnTile) {
    const float length = glm::length(delta);
    const glm::vec2 v = length > 0.00001f ? delta / length : glm::vec2(0.0f);
    // Measures the angle clockwise from straight up, with y growing upwards: up is 0, right 90,
    // down 180, left 270. A delta of (-100, 0) gives 90 - 180 = -90, wrapped to 270, a left swipe.
    float a = 90.0f - glm::degrees(std::atan2(v.y, v.x));
    if (a < 0.0f) a += 360.0f;
    if (a <= 45.0f || a > 315.0f) {
        if (!onTurnTile) return InputGesture::SwipeUp;
        // On a turn tile the up quarter is split at the vertical: a lean to 330 degrees turns
        // left, one to 30 degrees turns right, and exactly 0 counts as right.
        return a > 315.0f ? InputGesture::SwipeLeft : InputGesture::SwipeRight;
    }
    if (a <= 135.0f) return InputGesture::SwipeRight;
    if (a <= 225.0f) return InputGesture::SwipeDown;
    return InputGesture::SwipeLeft;
}

void InputManager::ProcessSwipe(glm::vec2 end) {
    if (GamePaused()) return;
    Character* knight = Character::SharedInstance;
    // Set even when UpdateIntent ignores the gesture, so the release is not taken for a tap.
    swipedThisTouch = true;
    UpdateIntent(ClassifySwipe(end - StartTouchPoint, knight && knight->allowTurns));
    IsSwiping = false;
}

void InputManager::UpdateIntent(InputGesture gesture) {
    GameMaster* gm = GameMaster::SharedInstance;
    if (gm && gm->CurrentGameMode == GameMode::Menu) return;
    // An open dialog box or the options screen is modal: no key or swipe reaches the knight.
    if (DialogManager::AnyOpen() || OptionsScreen::IsOpen()) return;
    Character* knight = Character::SharedInstance;
    if (!knight) return;
    // The gesture that starts the run is used up here and leaves no intention behind.
    if (knight->Mode == CharacterMode::Hold) {
        knight->StartClicked();
        return;
    }
    if (InitialInputTimer > 0.0f) return;
    InputIntention produced = InputIntention::None;
    switch (gesture) {
        case InputGesture::SwipeLeft:
            // The same gesture turns the knight where a left turn is allowed and shifts lane
            // elsewhere.
            produced = knight->allowLTurn ? InputIntention::TurnLeft : InputIntention::ShiftLeft;
            break;
        case InputGesture::SwipeRight:
            produced = knight->allowRTurn ? InputIntention::TurnRight : InputIntention::ShiftRight;
            break;
        case InputGesture::SwipeUp:
            // A jump in mid-air is accepted only in AgileMode.
            if (!(knight->IsJumping() && !knight->AgileMode)) produced = InputIntention::Jump;
            break;
        case InputGesture::SwipeDown:
            if (!knight->isSliding()) produced = InputIntention::Slide;
            break;
        case InputGesture::None: break;
    }
    // A refused gesture leaves the earlier intention waiting; an accepted one replaces it and
    // restarts the timer.
    if (produced != InputIntention::None) {
        Intent = produced;
        intentTimer = IntentTimerMax;
    }
    IsSwiping = false;
    LastSwipeTime = GetScene().Time().Time();
}

void InputManager::Update() {
    // Pausing also freezes the lockdown and intention timers.
    if (GamePaused()) return;
    const float dt = GetScene().Time().DeltaTime();
    if (InitialInputTimer >= 0.0f) InitialInputTimer -= dt;
    const Input& input = GetScene().GetInput();
    // When several keys go down in one frame, the last one checked that yields an intention wins.
    if (Controls.Pressed(input, GameControls::Left)) UpdateIntent(InputGesture::SwipeLeft);
    if (Controls.Pressed(input, GameControls::Right)) UpdateIntent(InputGesture::SwipeRight);
    if (Controls.Pressed(input, GameControls::Jump)) UpdateIntent(InputGesture::SwipeUp);
    if (Controls.Pressed(input, GameControls::Slide)) UpdateIntent(InputGesture::SwipeDown);
    // Space starts a run, as a tap does.
    if (input.GetKeyDown("Space"))
        if (Character* knight = Character::SharedInstance; knight && knight->Mode == CharacterMode::Hold)
            UpdateIntent(InputGesture::None);
    // The None gesture can start a run but never yields an intention.
    if (intentTimer > 0.0f && IsSwiping) {
        intentTimer -= dt;
        if (intentTimer <= 0.0f) Intent = InputIntention::None;
    }
}

void UISwipeDetector::Update() {
    InputManager* manager = InputManager::SharedInstance;
    if (!manager) return;
    const Input& input = GetScene().GetInput();
    if (input.TouchCount() > 0) {
        const Touch& t = input.GetTouch(0);
        switch (t.phase) {
            case TouchPhase::Began: manager->TouchBegan(t.position); break;
            case TouchPhase::Moved: manager->TouchMoved(t.position); break;
            case TouchPhase::Ended:
            // A cancelled touch ends like a lifted one, so it can still count as a tap.
            case TouchPhase::Canceled: manager->TouchEnded(t.position); break;
            case TouchPhase::Stationary: break;
        }
    }
    if (input.GetMouseButtonDown(0)) {
        manager->TouchBegan(input.MousePosition());
        isPressed = true;
    } else if (input.GetMouseButtonUp(0)) {
        manager->TouchEnded(input.MousePosition());
        isPressed = false;
    } else if (isPressed) {
        // Mouse movement counts only while the button is held, so hovering never starts a swipe.
        manager->TouchMoved(input.MousePosition());
    }
}

}  // namespace brv

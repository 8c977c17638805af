#pragma once
// Turns touches, mouse drags and keys into the knight's intentions. A touch becomes a swipe
// once it has moved far enough; its direction gives a gesture, and the gesture an intention
// that waits here until the knight uses it.
#include "core/GameEnums.h"
#include "engine/input/ActionMap.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace brv {

class Character;

class InputManager : public Component {
public:
    static inline InputManager* SharedInstance = nullptr;

    InputIntention Intent = InputIntention::None;
    float intentTimer = 0.0f;
    float IntentTimerMax = 1.0f;
    float InitialInputLockdown = 2.0f;
    float InitialInputTimer = 0.0f;
    bool GlitterEnabled = false;
    float MinSensitivity = 20.0f;
    float MaxSensitivity = 200.0f;
    bool IsSwiping = false;
    bool IsTouching = false;
    float LastSwipeTime = 0.0f;
    glm::vec2 StartTouchPoint{0.0f}, UpdatedTouchPoint{0.0f}, LastTouchPoint{0.0f};
    bool TooShort = false;
    // The player's keys and pad buttons (GameControls), read from the settings at creation.
    ActionMap Controls;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void TouchBegan(glm::vec2 point);
    void TouchMoved(glm::vec2 point);
    void TouchEnded(glm::vec2 point);
    void UpdateIntent(InputGesture gesture);
    void ResetIntent() { Intent = InputIntention::None; }
    void StartInitialInputLockdown() { InitialInputTimer = InitialInputLockdown; }

    // Classifies a swipe direction; `onTurnTile` folds up swipes into turns by their lean.
    static InputGesture ClassifySwipe(glm::vec2 delta, bool onTurnTile);
    // Swipe length needed at a sensitivity between 0 and 1.
    float SwipeThreshold() const;

private:
    void ProcessSwipe(glm::vec2 end);
    bool swipedThisTouch = false;
};

// Feeds the gesture service from the first touch and the left mouse button.
class UISwipeDetector : public Component {
public:
    void Update() override;

private:
    bool isPressed = false;
};

}  // namespace brv

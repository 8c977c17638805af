// The knight's use of intentions: the player's swipes, or in mana madness the trigger volumes'.
#include "core/Random.h"
#include "knight/Character.h"
#include "knight/InputManager.h"

namespace brv {
namespace {
bool IsTurn(InputIntention i) {
    return i == InputIntention::TurnLeft || i == InputIntention::TurnRight || i == InputIntention::TurnRandom;
}
}  // namespace

// Outside madness the player's swipe is the answer. In madness the trigger volumes decide, except
// that the player may still choose a turn. While a turn is open, a trigger's shift passes only
// towards a side without a turn: on a left-turn tile ShiftRight passes and ShiftLeft becomes None.
InputIntention Character::GetIntent() {
    InputManager* input = InputManager::SharedInstance;
    const InputIntention player = input ? input->Intent : InputIntention::None;
    if (!autoAvoid) return player;
    if (allowTurns && !IsTurn(TriggerIntent)) {
        if (player == InputIntention::TurnLeft || player == InputIntention::TurnRight) return player;
        if (TriggerIntent == InputIntention::ShiftRight && !allowRTurn) return TriggerIntent;
        if (TriggerIntent == InputIntention::ShiftLeft && !allowLTurn) return TriggerIntent;
        return InputIntention::None;
    }
    if (DebugAllowMMLaneChange && (player == InputIntention::ShiftLeft || player == InputIntention::ShiftRight))
        return player;
    // The choice is stored, so HandleTurns and ProcessIntent see the same direction within a step.
    if (TriggerIntent == InputIntention::TurnRandom)
        TriggerIntent = GameRandom().Range(0, 2) == 0 ? InputIntention::TurnLeft : InputIntention::TurnRight;
    return TriggerIntent;
}

// A move that returns false leaves the trigger's intent standing, to be tried again until
// intentTimer runs out.
void Character::ProcessIntent() {
    if (RezTimer > 0.0f) return;
    switch (GetIntent()) {
        case InputIntention::Slide:
            if ((Jumping || Falling) && AgileMode) DownQuick();
            else Slide();
            break;
        case InputIntention::Jump:
            if (Jump()) TriggerIntent = InputIntention::None;
            break;
        case InputIntention::ShiftLeft:
            if (MoveLeft()) TriggerIntent = InputIntention::None;
            break;
        case InputIntention::ShiftRight:
            if (MoveRight()) TriggerIntent = InputIntention::None;
            break;
        default: break;  // turns are taken by the turn handling
    }
}

// Ignored outside madness. FixedUpdate counts the timer down and clears the intent at zero.
void Character::SetTriggerIntent(InputIntention intent) {
    if (!autoAvoid) return;
    TriggerIntent = intent;
    intentTimer = IntentTimerMax;
}

}  // namespace brv

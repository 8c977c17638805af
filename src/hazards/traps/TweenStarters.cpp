/*
 * Holds tweens at their start on spawn and releases them on the play signal: the three holders do
 * the first, the resumer the second, so spawning has to come before the signal.
 */
#include "hazards/traps/TweenStarters.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "hazards/traps/TrapSignals.h"

namespace brv {

void TweenResumer::OnMessage(std::string_view name, const MessageArg&) {
    if (name == TrapSignals::Play) Play();
}

// Reaches the whole hierarchy below, however many tweens it holds.
void TweenResumer::Play() {
    GameObject& self = Object();
    self.BroadcastMessage(TrapSignals::ResumeMe);
    // The tween layer answers no messages: its tweens below are resumed here.
    for (Tween* t : self.GetComponentsInChildren<Tween>()) t->Resume();
}

void CwodAutoPlay::OnSpawned() { TrapSignals::HoldTweenAtStart(Object()); }
void WallBladesAutoPlay::OnSpawned() { TrapSignals::HoldTweenAtStart(Object()); }
void WallPressAutoPlay::OnSpawned() { TrapSignals::HoldTweenAtStart(Object()); }

}  // namespace brv

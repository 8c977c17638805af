#pragma once
// How trap machinery is started: the start message sent down a hierarchy, and the tweens held
// at their start until it comes.
#include <string_view>

namespace brv {

class GameObject;
class Tween;

namespace TrapSignals {
// The start signal of a trap tile, and the resume message of the tween layer.
constexpr std::string_view Play = "Play";
constexpr std::string_view ResumeMe = "ResumeMe";

// Sends "Play" to `root` and every active object below it; no receiver is needed. Trigger
// sounds below play too (they take no messages, so they are started here by hand).
void SendPlay(GameObject& root);
// The object's own tween, rewound to its start value, paused and with its full start delay,
// so a later resume plays it from the beginning. Nothing when the object has no tween.
void HoldTweenAtStart(GameObject& object);
// The object's own tween, or none.
Tween* OwnTween(const GameObject& object);
}  // namespace TrapSignals

}  // namespace brv

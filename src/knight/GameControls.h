#pragma once
// The run's actions and their default keys and pad buttons. The stick's four directions are
// fixed to the four moves; the rest is the player's to change on the controls screen.
#include "engine/input/ActionMap.h"

#include <string_view>

namespace brv {

class Scene;

namespace GameControls {
inline constexpr std::string_view Left = "Left";
inline constexpr std::string_view Right = "Right";
inline constexpr std::string_view Jump = "Jump";
inline constexpr std::string_view Slide = "Slide";
inline constexpr std::string_view Pause = "Pause";

ActionMap Defaults();
// The player's map as the gesture service holds it (the defaults when there is none).
const ActionMap& Current();
// The player's map, to change it; null without a gesture service.
ActionMap* Editable();
// Writes the player's map to the scene's settings.
void Save(Scene& scene);
}  // namespace GameControls

}  // namespace brv

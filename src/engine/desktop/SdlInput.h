#pragma once
// Turns SDL events into the engine's input events: key names, pixel positions with the
// origin at the bottom left, touches by finger.
#include "engine/input/InputState.h"

#include <SDL2/SDL.h>
#include <glm/glm.hpp>
#include <optional>

namespace brv {

// The name the game knows a key by, or "" for keys it has no name for.
KeyName SdlKeyName(SDL_Keycode key);

// The window's size in SDL's window units and in drawable pixels (they differ on high-DPI screens).
struct SdlWindowMetrics {
    glm::ivec2 windowSize{1, 1};
    glm::ivec2 pixelSize{1, 1};
};

// A mouse position in window units (origin top left) to pixels with the origin at the bottom left.
glm::vec2 WindowToPixel(glm::vec2 windowPosition, const SdlWindowMetrics& metrics);
// A finger position (0..1 across the window, origin top left) to the same pixel space.
glm::vec2 TouchToPixel(glm::vec2 normalized, const SdlWindowMetrics& metrics);

// Nothing for events the game does not see: key repeats, unnamed keys, mouse events
// that SDL made up from touches, and everything that is not input.
std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event, const SdlWindowMetrics& metrics);

}  // namespace brv

/*
 * Translates SDL events into the engine's InputEvent, one at a time and without stored state.
 * TranslateSdlEvent picks the case by event type, names keys through SdlKeyName and converts
 * positions to drawable pixels with y counted upwards from the bottom row. Events with no use here
 * come back as nullopt, as do mouse events that SDL synthesises from touches.
 */
#include "engine/desktop/SdlInput.h"

#include <string>

namespace brv {

KeyName SdlKeyName(SDL_Keycode key) {
    // SDL gives letters, digits and F1 to F12 consecutive codes, so the offset from the first
    // yields the name: the fifth function key gives 1 + 4, \"F5\".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, char('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, char('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        KeyName name = "F";
        name += std::to_string(1 + (key - SDLK_F1));
        return name;
    }
    switch (key) {
        case SDLK_SPACE: return "Space";
        case SDLK_ESCAPE: return "Escape";
        case SDLK_RETURN: return "Return";
        // Shares its name with the main Return key, so bindings can't tell the two apart.
        case SDLK_KP_ENTER: return "Return";
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        case SDLK_TAB: return "Tab";
        case SDLK_BACKSPACE: return "Backspace";
        case SDLK_DELETE: return "Delete";
        case SDLK_HOME: return "Home";
        case SDLK_END: return "End";
        case SDLK_PAGEUP: return "PageUp";
        case SDLK_PAGEDOWN: return "PageDown";
        case SDLK_LSHIFT: return "LeftShift";
        case SDLK_RSHIFT: return "RightShift";
        case SDLK_LCTRL: return "LeftCtrl";
        case SDLK_RCTRL: return "RightCtrl";
        case SDLK_LALT: return "LeftAlt";
        case SDLK_RALT: return "RightAlt";
        // The empty name marks a key as unsupported, and KeyEvent drops it.
        default: return "";
    }
}

// Window units and pixels differ on high-density displays. With an 800x600 window backed by
// 1600x1200 pixels, (100, 50) scales to (200, 100) and flips to (200, 1099). The lower bound of 1
// avoids dividing by zero when the window has no size.
glm::vec2 WindowToPixel(glm::vec2 windowPosition, const SdlWindowMetrics& metrics) {
    glm::vec2 scale = glm::vec2(metrics.pixelSize) / glm::vec2(glm::max(metrics.windowSize, glm::ivec2(1)));
    glm::vec2 pixel = windowPosition * scale;
    return {pixel.x, float(metrics.pixelSize.y - 1) - pixel.y};
}

// SDL reports touches as fractions of the window, so the window size isn't needed. Scaling by size
// minus one maps 0 and 1 onto the centres of the first and last pixels, and y is flipped as in
// WindowToPixel.
glm::vec2 TouchToPixel(glm::vec2 normalized, const SdlWindowMetrics& metrics) {
    glm::vec2 span = glm::vec2(metrics.pixelSize - glm::ivec2(1));
    return {normalized.x * span.x, (1.0f - normalized.y) * span.y};
}

namespace {

std::optional<InputEvent> KeyEvent(const SDL_KeyboardEvent& key, InputEvent::Kind kind) {
    // Auto-repeat is dropped so that holding a key gives a single KeyDown.
    if (key.repeat) return std::nullopt;
    KeyName name = SdlKeyName(key.keysym.sym);
    if (name.empty()) return std::nullopt;
    InputEvent e;
    e.kind = kind;
    e.key = std::move(name);
    return e;
}

// SDL numbers the middle button before the right one; here right is 1 and middle is 2. Extra side
// buttons give nullopt.
std::optional<int32_t> MouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<InputEvent> TranslateSdlEvent(const SDL_Event& event, const SdlWindowMetrics& metrics) {
    InputEvent e;
    switch (event.type) {
        case SDL_KEYDOWN: return KeyEvent(event.key, InputEvent::Kind::KeyDown);
        case SDL_KEYUP: return KeyEvent(event.key, InputEvent::Kind::KeyUp);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // already seen as a touch
            std::optional<int32_t> button = MouseButton(event.button.button);
            if (!button) return std::nullopt;
            e.kind = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
            e.button = *button;
            e.position = WindowToPixel({float(event.button.x), float(event.button.y)}, metrics);
            return e;
        }
        case SDL_MOUSEWHEEL: {
            // A zero y means a purely horizontal scroll, which has no counterpart here.
            if (event.wheel.which == SDL_TOUCH_MOUSEID || event.wheel.y == 0) return std::nullopt;
            // With flipped (\"natural\") scrolling SDL reports the opposite sign, so -3 becomes 3
            // and the direction means the same on every setup.
            const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            int x = 0, y = 0;
            // The position comes from SDL's current mouse state rather than from the event itself.
            SDL_GetMouseState(&x, &y);
            e.kind = InputEvent::Kind::MouseWheel;
            // For wheel events this field carries the signed notch count, not a button number.
            e.button = notches;
            e.position = WindowToPixel({float(x), float(y)}, metrics);
            return e;
        }
        case SDL_MOUSEMOTION:
            // Touches also arrive as finger events, so letting the synthetic motion through would
            // report one movement twice.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            e.kind = InputEvent::Kind::MouseMove;
            e.position = WindowToPixel({float(event.motion.x), float(event.motion.y)}, metrics);
            return e;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            e.kind = event.type == SDL_FINGERDOWN     ? InputEvent::Kind::TouchDown
                     : event.type == SDL_FINGERMOTION ? InputEvent::Kind::TouchMove
                                                      : InputEvent::Kind::TouchUp;
            e.fingerId = int32_t(event.tfinger.fingerId);
            e.position = TouchToPixel({event.tfinger.x, event.tfinger.y}, metrics);
            return e;
        default: return std::nullopt;
    }
}

}  // namespace brv

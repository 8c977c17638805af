#pragma once
// The root of an interface tree: its widgets are laid out in virtual units of a reference
// screen, scaled to the window. "shorterSide" scales by the window's shorter side against the
// reference's (a phone held upright keeps the same text size as one held sideways); "match"
// blends the width and height ratios by `match` (0 width, 1 height). Canvases draw in
// `sortOrder`, higher on top.
#include "engine/scene/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace brv {

class UiCanvas : public Component {
public:
    ~UiCanvas() override;
    void Awake() override;
    // Every canvas alive, in any scene: the layout looks here instead of searching every
    // component of the scene each frame.
    static const std::vector<UiCanvas*>& All();

    enum class ScaleMode { ShorterSide, Match };
    glm::vec2 referenceSize{1280.0f, 720.0f};
    ScaleMode scaleMode = ScaleMode::ShorterSide;
    float match = 0.5f;
    int sortOrder = 0;
    // The player's interface size, a factor on every canvas that follows it (the loader does not).
    static inline float InterfaceScale = 1.0f;
    bool followsInterfaceScale = true;

    // Screen pixels per virtual unit on a screen of this size.
    float ScaleFor(glm::ivec2 screen) const;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
};

}  // namespace brv

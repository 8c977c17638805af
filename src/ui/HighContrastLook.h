#pragma once
// The heads-up display's high-contrast look: while the player's option is on, every label under
// this object prints at full brightness on a dark plate. The authored look comes back when it
// is switched off. Labels made later (announcements) are found again every half second.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>
#include <vector>

namespace brv {

class UiLabel;

class HighContrastLook : public Component {
public:
    static constexpr glm::vec4 kPlate{0.0f, 0.0f, 0.0f, 0.82f};
    void Update() override;
    bool Applied() const { return applied; }
    // A colour at full brightness, its hue kept (white stays white).
    static glm::vec4 Brightened(glm::vec4 colour);

private:
    struct Saved {
        Handle<UiLabel> label;
        glm::vec4 color, backing;
    };
    void Apply();
    void Restore();
    std::vector<Saved> saved;
    bool applied = false;
    int rescanIn = 0;
};

}  // namespace brv

/*
 * Checks the option every frame and recolours or restores the labels below, with the saved list
 * holding their authored colours and marking which labels are done.
 */
#include "ui/HighContrastLook.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UiLabel.h"
#include "services/AccessOptions.h"

#include <algorithm>

namespace brv {

glm::vec4 HighContrastLook::Brightened(glm::vec4 c) {
    // Dividing by the largest channel keeps the hue: (0.5, 0.25, 0) becomes (1, 0.5, 0).
    // Near-black has no usable hue and turns white.
    const float top = std::max({c.r, c.g, c.b});
    const glm::vec3 rgb = top > 0.001f ? glm::vec3(c) / top : glm::vec3(1.0f);
    // Pale colours go all the way to white, so only a strong hue survives.
    const glm::vec3 spread = glm::mix(glm::vec3(1.0f), rgb, glm::smoothstep(0.25f, 0.6f, 1.0f - std::min({rgb.r, rgb.g, rgb.b})));
    return {spread, c.a > 0.0f ? 1.0f : 0.0f};
}

void HighContrastLook::Apply() {
    std::vector<UiLabel*> labels;
    Object().GetComponentsInChildren(labels, true);
    for (UiLabel* l : labels) {
        // Skipping known labels keeps a rescan from saving the bright colour and the plate as the
        // authored look.
        if (std::any_of(saved.begin(), saved.end(), [&](const Saved& s) { return s.label.Get() == l; })) continue;
        saved.push_back({l, l->color, l->backing});
        l->color = Brightened(l->color);
        l->backing = kPlate;
    }
}

void HighContrastLook::Restore() {
    for (const Saved& s : saved)
        if (UiLabel* l = s.label.Get()) {
            l->color = s.color;
            l->backing = s.backing;
        }
    saved.clear();
}

void HighContrastLook::Update() {
    const bool want = AccessOptions::Current().HighContrast;
    if (want != applied) {
        applied = want;
        if (want) Apply();
        else Restore();
        rescanIn = 30;
    } else if (applied && --rescanIn <= 0) {
        // Entries of destroyed labels go first, so the list does not keep growing.
        std::erase_if(saved, [](const Saved& s) { return !s.label.Get(); });
        Apply();
        rescanIn = 30;
    }
}

}  // namespace brv

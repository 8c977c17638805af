#pragma once
// The interface's sprites, drawn procedurally into one RGBA image: rounded frames that
// stretch by nine slices, bars, discs and a few icons. These are white, so a widget's colour
// tints them; the icons of the screens' wares keep their own colours (SpritePainter.h).
#include "engine/render/UiDrawList.h"

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>

namespace brv {

struct SpriteInfo {
    glm::ivec2 origin{0};  // top left in the atlas, pixels
    glm::ivec2 size{0};
    glm::vec4 border{0.0f};  // nine-slice insets: left, bottom, right, top (pixels); 0 stretches whole
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};
};

class SpriteAtlas {
public:
    // "white", "frame", "frame_outline", "bar", "disc", "ring", "knob", "check", "cross",
    // "arrow" (and "arrow_left", "arrow_up", "arrow_down"), "finger", "star", "gem", "bubble", and the run display's "sword", "shield", "mana_collected",
    // "mana_empty", "pause", "coin".
    static const SpriteAtlas& Default();

    const SpriteInfo* Find(std::string_view name) const;
    // The plain white square, for sprites that are only colour.
    const SpriteInfo& White() const { return *Find("white"); }
    const UiImage& Image() const;
    std::vector<std::string> Names() const;

private:
    explicit SpriteAtlas(bool paintPixels);
    std::map<std::string, SpriteInfo, std::less<>> sprites;
    UiImage image;
};

}  // namespace brv

#pragma once
// Turns widgets into the frame's interface layers: sprites (whole or by nine slices, or
// filled part way) and text, each widget into the layer its placement names. Consecutive
// widgets of one layer and clip share it, so a screen costs a couple of draws per layer.
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>
#include <string_view>

namespace brv {

class SpriteAtlas;
class UiFont;
class Widget;
struct SpriteInfo;
struct TextLayout;

enum class HAlign : int { Left, Center, Right };
enum class VAlign : int { Top, Middle, Bottom };

class UiBatcher {
public:
    UiBatcher(UiDrawList& out, const SpriteAtlas& sprites, UiFont& font);

    // The layer the next drawing goes to: the widget's layer and clip.
    void Begin(const Widget& widget);
    // A layer over everything drawn so far, unclipped.
    void BeginTop();

    const SpriteAtlas& Sprites() const { return sprites; }
    // By nine slices when the sprite has borders (scaled by `borderPixels` per atlas pixel),
    // else stretched whole. An unknown name draws plain colour.
    void Sprite(std::string_view name, const UiRect& rect, glm::vec4 color, float borderPixels);
    void Sprite(const SpriteInfo& sprite, const UiRect& rect, glm::vec4 color, float borderPixels);
    // The left `amount` of the sprite, cropped; a sprite with borders is sliced to that width
    // instead, so a bar keeps its round ends.
    void FillHorizontal(const SpriteInfo& sprite, const UiRect& rect, glm::vec4 color, float amount, float borderPixels);
    // Clockwise from the top, as a clock's hand sweeps.
    void FillRadial(const SpriteInfo& sprite, const UiRect& rect, glm::vec4 color, float amount);
    // Text laid out in virtual units, placed in `rect` by the alignments at `unitPixels`
    // pixels per unit; glyphs come from the font at that exact size, on whole pixels.
    void Text(const TextLayout& text, const UiRect& rect, HAlign h, VAlign v, glm::vec4 color, float unitPixels);

    size_t GlyphCount() const { return glyphs; }

private:
    void Quad(std::vector<UiVertex>& to, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, glm::vec4 color);
    UiDrawList& out;
    const SpriteAtlas& sprites;
    UiFont& font;
    UiLayer* current = nullptr;
    size_t glyphs = 0;
};

}  // namespace brv

/*
 * Decides when a panel catches input, draws its background and reads its fields; the click shield
 * only gets its default placement here.
 */
#include "engine/ui/UiPanel.h"

#include "engine/templates/FieldReader.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiBatcher.h"

namespace brv {

// Without an explicit setting, a panel whose colour has alpha 0 lets input through even when it
// names a sprite.
bool UiPanel::TakesInput() const { return blocksInputSet ? blocksInput : !sprite.empty() && color.a > 0.0f; }

void UiPanel::Draw(UiBatcher& b) const {
    if (!sprite.empty()) b.Sprite(sprite, placement.rect, DrawColor(), borderScale * placement.unitPixels);
}

void UiPanel::ReadFields(FieldReader& r, std::vector<const char*>& keys) {
    keys.insert(keys.end(), {"sprite", "borderScale"});
    r.String("sprite", sprite, "a sprite name");
    r.Require(sprite.empty() || SpriteAtlas::Default().Find(sprite), "unknown sprite '" + sprite + "'");
    r.Float("borderScale", borderScale);
}

UiClickShield::UiClickShield() { SetAnchor("stretch"); size = glm::vec2(0.0f); }

}  // namespace brv

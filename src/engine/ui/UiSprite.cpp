/*
 * Draws one atlas sprite whole or partly filled, as its fill mode asks, and reads those settings
 * from its fields.
 */
#include "engine/ui/UiSprite.h"

#include "engine/templates/FieldReader.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiFields.h"

namespace brv {

void UiSprite::Draw(UiBatcher& b) const {
    const SpriteInfo* s = b.Sprites().Find(sprite);
    // Code can set `sprite` to a name that ReadFields never checked; one the atlas lacks is drawn
    // with the white sprite instead of following a null pointer.
    const SpriteInfo& info = s ? *s : b.Sprites().White();
    switch (fill) {
        case Fill::None: b.Sprite(info, placement.rect, DrawColor(), borderScale * placement.unitPixels); break;
        case Fill::Horizontal: b.FillHorizontal(info, placement.rect, DrawColor(), fillAmount, borderScale * placement.unitPixels); break;
        // The radial fill is given no border, so borderScale has no effect on it.
        case Fill::Radial: b.FillRadial(info, placement.rect, DrawColor(), fillAmount); break;
    }
}

void UiSprite::ReadFields(FieldReader& r, std::vector<const char*>& keys) {
    keys.insert(keys.end(), {"sprite", "fill", "fillAmount", "borderScale"});
    r.String("sprite", sprite, "a sprite name");
    r.Require(sprite.empty() || SpriteAtlas::Default().Find(sprite), "unknown sprite '" + sprite + "'");
    int f = int(fill);
    // The choice comes back as an index that is cast to Fill, so these names must keep the enum's
    // order.
    ReadChoice(r, "fill", f, {"none", "horizontal", "radial"});
    fill = Fill(f);
    r.Float("fillAmount", fillAmount);
    r.Float("borderScale", borderScale);
}

}  // namespace brv

#pragma once
// A sprite of the interface atlas, tinted by its colour: whole, by nine slices (sprites with
// borders), or filled part way, left to right or clockwise from the top (bars, timers).
#include "engine/ui/Widget.h"

namespace brv {

class UiSprite : public Widget {
public:
    enum class Fill { None, Horizontal, Radial };
    std::string sprite = "white";
    Fill fill = Fill::None;
    float fillAmount = 1.0f;
    float borderScale = 1.0f;

    std::string_view Kind() const override { return fill == Fill::None ? "sprite" : "filledSprite"; }
    void Draw(UiBatcher& batcher) const override;

protected:
    void ReadFields(FieldReader& reader, std::vector<const char*>& keys) override;
};

}  // namespace brv

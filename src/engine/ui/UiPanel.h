#pragma once
// A rectangle that groups widgets, with an optional background sprite. A panel that draws a
// background takes the input that lands on it unless told otherwise; one without lets it pass.
#include "engine/ui/Widget.h"

namespace brv {

class UiPanel : public Widget {
public:
    std::string sprite;  // empty: no background
    float borderScale = 1.0f;

    std::string_view Kind() const override { return "panel"; }
    bool TakesInput() const override;
    void Draw(UiBatcher& batcher) const override;

protected:
    void ReadFields(FieldReader& reader, std::vector<const char*>& keys) override;
};

// An invisible widget that takes every touch and click on its rectangle (by default the
// whole screen), so what lies behind a dialog cannot be touched.
class UiClickShield : public Widget {
public:
    UiClickShield();
    std::string_view Kind() const override { return "clickShield"; }
    bool TakesInput() const override { return true; }
};

}  // namespace brv

#pragma once
// A window onto content taller (or wider) than itself: its children are drawn and touched
// only inside its rectangle, and a drag scrolls them, up to the end of the content. A drag
// that starts on a button inside becomes a scroll once it has moved far enough.
#include "engine/ui/Widget.h"

namespace brv {

class UiScrollPanel : public Widget {
public:
    bool vertical = true, horizontal = false;
    glm::vec2 scroll{0.0f};  // virtual units: +y shows content further down, +x further right
    std::string sprite;      // optional background
    glm::vec2 contentPixels{0.0f};  // the children's extent at no scroll, as last laid out

    // The furthest the content can scroll, in virtual units.
    glm::vec2 MaxScroll() const;
    void ScrollTo(glm::vec2 value);
    // The mouse wheel over it: notches up show content further up.
    void Wheel(int notches);
    static constexpr float wheelStep = 60.0f;  // virtual units per notch

    std::string_view Kind() const override { return "scrollPanel"; }
    bool TakesInput() const override { return true; }
    void Draw(UiBatcher& batcher) const override;
    void PointerDown(glm::vec2 pixel) override;
    void PointerMove(glm::vec2 pixel) override;
    void PointerUp(glm::vec2, bool) override { pressed = false; }
    void PointerCancel() override { pressed = false; }

protected:
    void ReadFields(FieldReader& reader, std::vector<const char*>& keys) override;

private:
    glm::vec2 dragStart{0.0f}, scrollAtStart{0.0f};
};

}  // namespace brv

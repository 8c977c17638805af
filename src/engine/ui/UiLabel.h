#pragma once
// Text: a colour, a size (the font's height in virtual units), alignment in its rectangle and
// line breaks at its width. A label with no width (size x 0) is as wide as its text and one
// with no height as tall; `lineWidth` breaks lines at a width of its own.
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/Widget.h"

namespace brv {

class UiLabel : public Widget {
public:
    UiLabel();
    std::string text;
    // A key of the game's text table: when the table is there, the label's text comes from it
    // as it is read (`text` stays as written otherwise; FieldReader::Text).
    std::string textKey;
    float fontSize = 28.0f;
    float lineWidth = 0.0f;  // 0: the rectangle's width, when it has one
    // A plate drawn behind the printed text (none while transparent): the high-contrast look.
    glm::vec4 backing{0.0f};
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;

    void SetText(std::string value) { text = std::move(value); }
    // The text laid out as it prints, and its size in virtual units.
    const TextLayout& Layout() const;
    glm::vec2 PrintedSize() const { return Layout().printedSize; }

    std::string_view Kind() const override { return "label"; }
    std::string Text() const override { return text; }
    glm::vec2 LayoutSize() const override;
    void Draw(UiBatcher& batcher) const override;

protected:
    void ReadFields(FieldReader& reader, std::vector<const char*>& keys) override;

private:
    float WrapWidth() const;
    // Laid out again only when something it depends on changed.
    mutable TextLayout cached;
    mutable std::string cachedText;
    mutable float cachedSize = -1.0f, cachedWidth = -1.0f;
};

}  // namespace brv

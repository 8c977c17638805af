#pragma once
// A line of text the player types: a press focuses it, and while focused it takes the letter,
// digit, Space and Backspace keys (so they never reach the game); Return or Escape ends the
// typing. Each change sends "OnValueChanged" with the text, Return "OnSubmit".
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/Widget.h"

#include <functional>

namespace brv {

class UiTextInput : public Widget {
public:
    UiTextInput();
    std::string text;
    std::string placeholder;
    int maxLength = 40;
    float fontSize = 26.0f;
    glm::vec4 textColor{0.95f, 0.95f, 0.97f, 1.0f};
    std::function<void(const std::string&)> onSubmit;

    bool IsFocused() const { return focused; }

    std::string_view Kind() const override { return "textInput"; }
    std::string Text() const override { return text; }
    bool TakesInput() const override { return true; }
    bool Focusable() const override { return true; }
    void FocusChanged(bool value) override { focused = value; }
    bool TakeKeys(Input& input) override;
    void Draw(UiBatcher& batcher) const override;

protected:
    void ReadFields(FieldReader& reader, std::vector<const char*>& keys) override;

private:
    bool focused = false;
    mutable TextLayout shownText;
};

}  // namespace brv

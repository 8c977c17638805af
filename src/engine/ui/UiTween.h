#pragma once
// Moves a widget's colour, scale or position to a target over some seconds, then calls
// `onComplete` and sends "OnTweenFinished" to the object. Interface tweens count real time
// by default, so menus still move while the game is paused. A new tween of the same property
// on the same widget takes over from where the old one stood.
#include "engine/scene/Component.h"
#include "engine/tween/Easing.h"

#include <functional>
#include <glm/glm.hpp>
#include <optional>

namespace brv {

class Widget;

class UiTween : public Component {
public:
    enum class Property { Color, Scale, Position };
    Property property = Property::Color;
    std::optional<glm::vec4> from;  // else the value when it starts
    glm::vec4 to{1.0f};
    float duration = 0.25f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    bool realTime = true;
    bool playOnStart = false;
    std::function<void()> onComplete;

    // Starts (or restarts) a tween of the widget's colour, scale or position.
    static UiTween& Color(Widget& widget, glm::vec4 to, float seconds, std::function<void()> done = {});
    static UiTween& Scale(Widget& widget, glm::vec2 to, float seconds, std::function<void()> done = {});
    static UiTween& Position(Widget& widget, glm::vec2 to, float seconds, std::function<void()> done = {});

    void Play();
    void Stop() { playing = false; }
    bool IsPlaying() const { return playing; }
    // Moves it on by `seconds`, as Update does with the frame's step.
    void Advance(float seconds);

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Start() override;
    void Update() override;

private:
    static UiTween& For(Widget& widget, Property property);
    glm::vec4 Read(const Widget& w) const;
    void Write(Widget& w, glm::vec4 value) const;
    glm::vec4 start{0.0f};
    float elapsed = 0.0f;
    bool playing = false;
};

}  // namespace brv

#pragma once
// The tutorial's pieces in the scene: the panel set with its lesson panels and swipe hints,
// the animation of a 2D swipe hint, the 3D arrow on a tile, the volume that clears the arrows,
// the volume that speaks a prompt, and the glow of the lane marker.
#include "core/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace brv {

class UiSprite;
class Widget;

// The lesson panels and the four 2D swipe hints, children found by name.
class TutorialPanel : public Component {
public:
    static constexpr const char* HintNames[4] = {"SwipeLeft", "SwipeRight", "SwipeUp", "SwipeDown"};
    static constexpr const char* LessonNames[9] = {"ChangeLanes", "Loot",  "Jump", "Slide",     "Sword",
                                                   "Shield",      "Luck",  "Turn", "AvoidTraps"};
    static constexpr const char* WebNames[4] = {"WebChangeLanes", "WebSlide", "WebJump", "WebTurn"};

    void Awake() override;
    void OnEnable() override;
    // A child panel by name (a hint, a lesson or a web panel); nullptr when the set has none.
    GameObject* Child(const std::string& name) const;
    // Every child hidden.
    void HideAll();

private:
    bool awake = false;
};

// The 2D swipe hint's animation: a fingertip presses (shrinks and shows), slides across the
// screen (fading), pauses and starts over.
class SwipeSprite : public Component {
public:
    enum class SwipeDirection : int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };
    int32_t State = 1;  // 1 fade-in, 2 press, 3 move, 4 pause
    float currentStateTime = 0.0f;
    float stateTime = 0.5f;
    SwipeDirection Direction = SwipeDirection::Left;
    glm::vec3 MoveVector{0.0f};
    glm::vec3 StartPos{0.0f};
    float StaticDistanceToMove = 400.0f;
    float DistanceToMove = 400.0f;
    float startSpeed = 1.0f;
    float speed = 1.0f;
    glm::vec3 targetScale{0.75f};
    glm::vec3 normalScale{0.85f};
    glm::vec3 scaleAmount{0.1f};
    float alpha = 0.0f;
    float PauseSeconds = 0.65f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnEnable() override { Reset(); }
    void Update() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
    void Reset();
    // One frame of the animation, `dt` seconds long.
    void Step(float dt);

private:
    void Apply();
    glm::vec3 position{0.0f}, scale{0.85f};
};

BRV_ENUM_NAMES(SwipeSprite::SwipeDirection, "Left", "Right", "Up", "Down");

// A lesson panel: on "Play" it fades in, stays a while, fades out and hides itself, so the
// same lesson can show it again later.
class TutorialPanelFade : public Component {
public:
    float FadeSeconds = 0.35f;
    float ShowSeconds = 4.5f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Update() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
    float Elapsed() const { return elapsed; }

private:
    void SetAlpha(float a);
    float elapsed = 0.0f;
    bool playing = false;
};

// The 3D arrow over a tile: clear far away, fading in as the knight comes near.
class SwipeArrow : public Component {
public:
    float MinDist = 8.0f;
    float FadeInStartDistance = 60.0f;
    float MaxOpacity = 0.85f;
    float FadeDist = 52.0f;
    float mydist = 0.0f;
    glm::vec4 basecol{0.0f, 1.0f, 0.71f, 1.0f};
    // Once the knight is this far past it, it is drawn no more: a corner's arrow would otherwise
    // fill the view as the camera swings round the corner through it. Below 0: always drawn.
    float HiddenOncePassedBy = 1.0f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Update() override;
    // The opacity at `distance` from the knight.
    float OpacityAt(float distance) const;
    // The same, with the knight at `knight` running along `forward`.
    float OpacityFor(glm::vec3 knight, glm::vec3 forward) const;
};

// Where the knight passes it, the 3D arrows go.
class SwipeArrowDespawner : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

// Speaks one of its prompts when the knight comes through, once; a prompt that needs the
// shield or the sword waits silently until the knight holds it.
class TutorialPhraseTrigger : public Component {
public:
    std::vector<std::string> KnightPhrases;
    bool SwordRequired = false;
    bool ShieldRequired = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnTriggerEnter(Collider& other) override;
    // The knight came through: speaks and goes, unless what it needs is not held.
    bool KnightEntered();
};

// The lane marker's glow: a slow pulse of its meshes' opacity, restarted on "Play".
class TutorialLaneGlow : public Component {
public:
    float PulseSeconds = 0.8f;
    float MinAlpha = 0.25f;
    float MaxAlpha = 0.7f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Update() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

private:
    float elapsed = 0.0f;
};

}  // namespace brv

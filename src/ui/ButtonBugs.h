#pragma once
// The little bugs on the social buttons: when a panel with social buttons shows, a bug flies
// in after a delay and lands on its button, idles, now and then walks a short way, and flies
// off (or falls, when it never finished landing or was squashed) as the panel is left. A tap
// squashes it and leaves a splat on the parchment behind the button, which fades once the bug
// is gone; squashing the short-message network's bug starts a post.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/time/TaskScheduler.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

class ButtonBug;
class Widget;

enum class BugType : std::int32_t { Twitter = 0, GameCenter = 1, Facebook = 2, Max = 3 };
enum class BugState : std::int32_t { FlyIn = 0, Idle = 1, Walk = 2, Squish = 3, Fall = 4, FlyOut = 5, Max = 6 };

class BugController : public Component {
public:
    static inline BugController* SharedInstance = nullptr;
    std::vector<Handle<ButtonBug>> BugList;  // by BugType; an empty slot has no bug
    std::vector<float> FlyInAfter{0.6f, 0.6f, 1.1f};
    std::vector<bool> BugIn;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;

    void RequestFlyIn(BugType type);
    void RequestFlyOut(BugType type);
    ButtonBug* Bug(BugType type) const;
    bool FlyInPending(BugType type) const;

private:
    void Resolve();
    std::vector<std::string> bugPaths;
    std::array<TaskId, size_t(BugType::Max)> pendingFlyIn{};
    bool resolved = false;
};

// On a panel: asks for the bugs it shows when it is shown, and sends them off when hidden.
class BugRequester : public Component {
public:
    std::vector<bool> ShouldFlyIn{true, false, true};
    std::vector<bool> ShouldFlyOut{true, false, true};

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnEnable() override;
    void OnDisable() override;
};

// The splat a squashed bug leaves; it keeps within its parchment and fades once told.
class SplatFade : public Component {
public:
    float FadeTime = 3.0f;
    float fadeTimer = 0.0f;
    Handle<Widget> Vis;
    glm::vec4 fadedColor{0.0f}, solidColor{1.0f};
    bool fading = false, faded = false;
    float MinX = -0.45f, MaxX = 0.45f;
    // Half the splat's length, in the parchment's widths.
    static constexpr float HalfLength = 0.34f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Update() override;

    void StartFade();
    // Cuts the visible part where the splat's centre `x` (in the parchment's widths from its
    // middle) lies past an edge; the part cut is at most the whole.
    void clip(float x);
    float ClipCut() const { return cut; }

private:
    std::string visPath = "Vis";
    glm::vec2 visSize{0.0f};
    float cut = 0.0f;
};

class ButtonBug : public Component {
public:
    std::vector<std::string> Idles;
    bool flew = false, walking = false, squished = false;
    glm::vec2 InitialPos{0.0f};
    float WalkChance = 0.0001f;
    float WalkTime = 0.5f;
    float walkTimer = 0.0f;
    float WalkSpeed = 5.0f;
    std::int32_t walkCount = 0;
    std::int32_t TimesToWalk = 3;
    float TimeWaitBeforeFlight = 0.5f;
    // The three flights: where each starts or ends relative to the resting place, and how long.
    glm::vec2 FlyInFrom{260.0f, 320.0f}, FlyOutTo{-300.0f, 360.0f}, FallBy{0.0f, -420.0f};
    float FlyInTime = 0.9f, FlyOutTime = 0.8f, FallTime = 0.7f;
    std::string WalkSound;  // a clip name; empty for none
    std::string SplatPrefab = "UI/Menus/BugSplat";
    ObjectHandle mySplat;
    BugState state = BugState::FlyIn;
    ObjectHandle BugVis;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

    void landed();
    void disappear();
    void OnClick();
    void reset();
    virtual void HandleIdle();

    // The model's animations, by name: playing until their length has passed ("squash" holds).
    void Play(std::string_view clip);
    bool IsPlaying(std::string_view clip) const;
    const std::string& CurrentClip() const { return clip; }
    bool Flying() const { return flight.active; }
    // True when a flight or tween ended it: the bug has left.
    bool Gone() const { return gone; }

protected:
    // After the squash: the networks' bugs wait and may start a post.
    virtual void AfterSquash() {}
    void Idle(bool mayWalk);
    void Pose();

private:
    struct Flight {
        bool active = false;
        glm::vec2 from{0.0f}, to{0.0f};
        float duration = 1.0f, t = 0.0f;
        float fadeTo = 1.0f;
        std::function<void()> done;
    } flight;
    void Fly(glm::vec2 from, glm::vec2 to, float duration, float fadeTo, std::function<void()> done);
    void LeaveSplat();
    Widget* Self() const;
    std::string clip;
    float clipTime = 0.0f, clipLength = 0.0f;
    float waitBeforeFlight = 0.0f;
    bool exitStarted = false, gone = false;
};

class TwitterBug : public ButtonBug {
protected:
    void AfterSquash() override;
};

class FacebookBug : public ButtonBug {
protected:
    void AfterSquash() override;
};

class GameCenterBug : public ButtonBug {};

// Follows another bug: walks only while it has walked less than its master.
class SlaveButtonBug : public ButtonBug {
public:
    Handle<ButtonBug> MasterBug;
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void HandleIdle() override;

private:
    std::string masterPath;
};

// A social button: opens the game's account or page, addresses of the build.
class SocialLink : public Component {
public:
    std::string Network = "Twitter";  // "Twitter": the account; "Facebook": the page
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace brv

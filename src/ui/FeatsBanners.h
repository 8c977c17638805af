#pragma once
// What the feats show during a run: the banner that slides in for a new best distance, a new
// high score, an achievement or the run's challenge; the challenge banner at the start of a run
// with its bounty; and the fanfare of a treasure taken, turning under a spotlight.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "progression/ProgressEnums.h"

#include <deque>
#include <glm/glm.hpp>
#include <string>

namespace brv {

class AchievementPanel;
class ComponentRegistry;
struct Achievement;

// The sliding part of a banner: it moves between its hidden and shown places and tells its
// banner when it got there.
class BannerSlide : public Component {
public:
    glm::vec2 HiddenPosition{0.0f, 260.0f};  // relative to where it is authored (shown)
    float SlideSeconds = 0.35f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Update() override;
    void Play(bool extend);
    void JumpHidden();
    bool Moving() const { return moving; }

protected:
    virtual void FinishExtend() {}
    virtual void FinishRetract() {}

private:
    glm::vec2 shown{0.0f};
    float t = 0.0f;  // 0 hidden, 1 shown
    bool extending = false, moving = false, placed = false;
};

class MidRunAchievement;
class ObjectivePanel;

class MidRunOffset : public BannerSlide {
public:
    MidRunAchievement* midrunpanel = nullptr;
    void FinishExtend() override;
    void FinishRetract() override;
};

class ObjectiveOffset : public BannerSlide {
public:
    ObjectivePanel* objectivepanel = nullptr;
    void FinishExtend() override;
    void FinishRetract() override;
};

class MidRunAchievement : public Component {
public:
    static inline MidRunAchievement* SharedInstance = nullptr;
    float DurationToShow = 3.0f;
    float showtimer = 0.0f;
    bool extended = false, retracted = true;
    bool DisplayHighScore = false, DisplayBestDistance = false;
    // The run's challenge, when it is among the feats still to show. Its bonus went to the
    // player's loot as it was earned (the objective manager pays it, saved); the banner only
    // says so, so quitting before the banner shows loses nothing and nothing is paid twice.
    const Achievement* ChallengeAchievement = nullptr;
    std::deque<const Achievement*> AchievementQueue;
    ObjectHandle ChallengeCompletePanel, DoubleLootText;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void Update() override;

    void AccomplishAchievement(const Achievement& achievement);
    void ClearQueue();
    void Extend();
    void Retract();
    void DeactivateIfQueueEmpty();
    void SetupDistancePanel();
    void SetupScorePanel();
    void SetupObjectivePanel(const Achievement& achievement);
    bool Pending() const { return DisplayBestDistance || DisplayHighScore || !AchievementQueue.empty(); }
    // What the banner shows now: "DISTANCE", "SCORE" or an achievement's identifier.
    const std::string& CurrentID() const { return currentId; }
    AchievementPanel* Panel() const;

    void FinishExtend();
    void FinishRetract();
    // Back between runs: whatever was still to show goes, so nothing slides over the menu.
    void PutAway();

private:
    void ShowPanel(bool shown);
    std::string offsetPath = "Offset", panelPath = "Offset/Panel", challengePath = "Offset/Challenge",
                lootTextPath = "Offset/Challenge/Text";
    ObjectHandle offset, panel;
    std::string currentId;
    const Achievement* current = nullptr;
};

class ObjectivePanel : public Component {
public:
    static inline ObjectivePanel* SharedInstance = nullptr;
    float DurationToShow = 4.0f;
    float showtimer = 0.0f;
    bool extended = false, retracted = true;
    const Achievement* Objective = nullptr;
    ObjectHandle LootRewardLabel;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void ShowObjective();
    void Extend();
    void Retract();
    void SetupObjectivePanel(const Achievement& achievement);
    AchievementPanel* Panel() const;

    void FinishExtend();
    void FinishRetract();
    void PutAway();

private:
    std::string offsetPath = "Offset", panelPath = "Offset/Panel", rewardPath = "Offset/Bounty";
    ObjectHandle offset, panel;
};

// A treasure taken: its icon turns under a spotlight for a few seconds, then bursts away.
class CollectibleFanfare : public Component {
public:
    static inline CollectibleFanfare* SharedInstance = nullptr;
    ObjectHandle CollectibleOffset, SpotLight, UIGlow, DestroyEffect, NameLabel;
    glm::vec2 CollectibleOffsetStart{0.0f};
    std::string Phrase;
    float timer = 0.0f, timer2 = 0.0f;
    float Duration = 3.0f;
    float TurnDegreesPerFrame = 1.2f;
    float angle = 0.0f;  // the turn so far, degrees about the upright axis
    CollectibleType shownType = CollectibleType::Max;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void SpawnCollectible(CollectibleType type);
    bool Showing() const { return timer > 0.0f; }

private:
    std::string offsetPath = "Offset", iconPath = "Offset/Icon", spotPath = "Offset/Spot", glowPath = "Offset/Glow",
                burstPath = "Offset/Burst", namePath = "Offset/Name";
    ObjectHandle icon;
    float burst = 0.0f;
};

void RegisterFeatsBanners(ComponentRegistry& registry);

}  // namespace brv

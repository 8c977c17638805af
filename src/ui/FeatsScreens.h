#pragma once
// The feats screens between runs: every achievement with the best and lifetime figures, what
// the run just ended earned, and the vault of the twelve treasures.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "progression/ProgressEnums.h"

#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace brv {

class ComponentRegistry;
class UiLabel;
struct Achievement;
struct AchievementProgress;

namespace FeatsText {
// "A-7" is named "A-07", so a table that lays its children out by name lists them in number order.
std::string AchievementPanelName(const std::string& identifier);
// How far along, in whole percent (truncated); a target of 0 or less counts as done.
int ProgressPercent(int numberCompleted, int numberToComplete);
// The name as the feats screen shows it: "Name (66%)" while an achievement that shows its
// progress is under way, the plain name otherwise.
std::string NameWithProgress(const Achievement& achievement, const AchievementProgress* progress);
// The vault's line: "$X" and "$Y" become the count and 12, or "all" and "the" once all are owned.
std::string VaultText(const std::string& templateText, int owned);
// The treasures' own words and icons; empty for a type outside the twelve.
std::string CollectableName(CollectibleType type);
std::string CollectableDescription(CollectibleType type);
std::string CollectableSpriteName(CollectibleType type);
// "{0}" replaced by the value.
std::string Fill(const std::string& templateText, const std::string& value);
}  // namespace FeatsText

// One achievement's line: icon, name and description on a background.
class AchievementPanel : public Component {
public:
    ObjectHandle NameLabel, DescriptionLabel, AchievementIcon, BackgroundSprite;
    bool ColorChanged = false;
    std::string achievementID;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;

    void Setup(const std::string& id, const std::string& name, const std::string& description,
               const std::string& sprite);
    void SetName(const std::string& name);
    // Earned ones show in full, the others faded.
    void SetEarned(bool earned);
    std::string Name() const;
    std::string Description() const;

private:
    void Resolve();
    std::string namePath = "Name", descriptionPath = "Description", iconPath = "Icon", backgroundPath = "Background";
    glm::vec4 descriptionColour{1.0f}, backgroundColour{1.0f};
    bool resolved = false;
};

class CollectablePanel : public Component {
public:
    ObjectHandle NameLabel, DescriptionLabel, CollectableIcon, BackgroundSprite;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Setup(CollectibleType type);

private:
    std::string namePath = "Name", descriptionPath = "Description", iconPath = "Icon", backgroundPath = "Background";
};

// The best and lifetime figures.
class StatsGUI : public Component {
public:
    ObjectHandle HighScore, BestDistance, TotalDistance, BestLoot, TotalLoot;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;

private:
    std::string paths[5] = {"HighScore/Value", "BestDistance/Value", "TotalDistance/Value", "BestLoot/Value",
                            "TotalLoot/Value"};
};

// The feats screen: the figures, then every achievement in number order. The lines are made
// once; their colours, percentages and the figures are renewed each time the screen shows.
class FeatsGUI : public Component {
public:
    ObjectHandle AchievementsTable, FeatsScroll;
    std::string AchievementPrefab = "UI/Feats/AchievementPanel", StatsPrefab = "UI/Feats/Stats";
    ObjectHandle BestScore, BestLoot, TotalLoot, BestDistance, TotalDistance;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnEnable() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

    void Initialize();
    AchievementPanel* CreateAchievementPanel(const Achievement& achievement);
    void SetColors();
    void SetScore();
    void RefreshPercentages();

private:
    void Resolve();
    std::string tablePath = "Scroll/Table", scrollPath = "Scroll";
};

// After a run that earned something: the achievements and the treasures of that run.
class PostRunFeatsGUI : public Component {
public:
    ObjectHandle ContentsTable, AchievementsTable, CollectablesTable, FeatsScroll;
    std::string AchievementPrefab = "UI/Feats/AchievementPanel", CollectablePrefab = "UI/Feats/CollectablePanel";

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

    void Initialize();
    AchievementPanel* CreateAchievementPanel(const Achievement& achievement);
    CollectablePanel* CreateCollectablePanel(CollectibleType type);
    void SetColors();
    static std::string CollectableName(CollectibleType type) { return FeatsText::CollectableName(type); }
    static std::string CollectableDescription(CollectibleType type) { return FeatsText::CollectableDescription(type); }
    static std::string CollectableSpriteName(CollectibleType type) { return FeatsText::CollectableSpriteName(type); }

private:
    void Resolve();
    std::string contentsPath = "Scroll/Contents", achievementsPath = "Scroll/Contents/Achievements/Table",
                collectablesPath = "Scroll/Contents/Treasures/Table", scrollPath = "Scroll";
};

// One treasure's place in the vault: its icon when owned, an empty outline otherwise.
class VaultIcon : public Component {
public:
    ObjectHandle Label, Icon, EmptyIcon;
    CollectibleType MyType = CollectibleType::BlackPearl;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
    void Initialize();
    void SetDisplay(bool owned);

private:
    std::string labelPath = "Name", iconPath = "Icon", emptyPath = "Empty";
};

// The Ruvaveror's place: its icon pulses only where the ad offer behind it is supported.
class RuvaverorVaultIcon : public VaultIcon {
public:
    bool adSupported = false;
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnEnable() override;
};

class TempleIdolVaultIcon : public VaultIcon {};

// The vault's line of how many are found; the label's authored text is the template.
class VaultInfoText : public Component {
public:
    ObjectHandle label;
    std::string originalText;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
    void Initialize();

private:
    std::string labelPath;
};

void RegisterFeatsComponents(ComponentRegistry& registry);

}  // namespace brv

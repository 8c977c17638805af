#pragma once
// The run display: small components on interface objects, each polling the knight, the game
// master or the record and rewriting its label or sprite only when the value it shows changed.
// The run never pushes text to the screen; the announcers of RunDisplayLinks reach the panels
// here.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace brv {

class Character;
class GameMaster;
class UiLabel;
class UiSprite;
class Widget;

namespace RunDisplayFormat {
// "##,0": thousands separated by commas, at least one digit.
std::string Grouped(int64_t value);
// "#,##": the same, with 0 shown empty.
std::string GroupedOrEmpty(int64_t value);
// The score as the display writes it: its lowest eight digits, commas after the millions and
// the thousands, no leading zeros; 0 writes nothing. Appends to out.
void ScoreDigits(int32_t score, std::string& out);
}  // namespace RunDisplayFormat

// What most elements share: the knight (the scene's, unless named) and a label (the object's
// own, or one at a path under it).
class RunDisplayElement : public Component {
public:
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;

protected:
    Character* Knight() const;
    bool Running() const;  // the knight's mode is Run
    UiLabel* Label() const { return label; }
    void SetLabelText(std::string text);
    bool EveryNthFrame(int n) const;

    std::string characterPath, labelPath;
    UiLabel* label = nullptr;
    mutable Handle<Character> knight;
};

class ShowScore : public RunDisplayElement {
public:
    void Awake() override;
    void Update() override;

private:
    std::string stringBuilder;  // reused every frame: no formatting per frame
    int32_t shown = -1;
};

class ShowCoins : public RunDisplayElement {
public:
    void Update() override;
    int current = -1;
};

class ShowMultiplier : public RunDisplayElement {
public:
    void Update() override;
    int currentMult = -1;
};

// Sword or shield charges: "x" and the count, empty at 0.
class ShowCharges : public RunDisplayElement {
public:
    enum class Charge { Shields, Swords };
    explicit ShowCharges(Charge charge) : charge(charge) {}
    void Update() override;

private:
    Charge charge;
    int count = -1;
};
class ShowShields : public ShowCharges {
public:
    ShowShields() : ShowCharges(Charge::Shields) {}
};
class ShowSwords : public ShowCharges {
public:
    ShowSwords() : ShowCharges(Charge::Swords) {}
};

class MultiplierVisibility : public RunDisplayElement {
public:
    static inline MultiplierVisibility* SharedInstance = nullptr;
    bool vis = false;
    bool Flash = false;
    float Magnifier = 2.0f;
    float FlashScale = 2.0f;
    glm::vec2 BaseScale{1.0f};

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

class PickupIndicator : public RunDisplayElement {
public:
    enum class IndicatorType { Sword = 0, Shield = 1 };
    IndicatorType Type = IndicatorType::Sword;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Update() override;

private:
    std::string spritePath;
    Widget* sprite = nullptr;
};

class CrystalIndiators : public RunDisplayElement {
public:
    static inline CrystalIndiators* SharedInstance = nullptr;
    // The mana metabolism look: the fourth crystal is not drawn while it is on.
    static bool ManaMetabolismActive();
    static void SetManaMetabolismActive(bool active);
    std::array<UiSprite*, 4> Crystals{};

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void Reset();  // all crystals off, redrawn on the next frame

private:
    std::array<std::string, 4> crystalPaths;
    int lastCount = -1;
    bool drawnMetabolism = false;
};

// A text that rises and fades over two seconds.
class ProcPanel : public RunDisplayElement {
public:
    static inline ProcPanel* SharedInstance = nullptr;
    float RiseSpeed = 60.0f;  // units per second
    float FadeSpeed = 0.5f;   // alpha per second

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void TriggerProc(std::string_view text);
    bool Showing() const;

private:
    std::string containerPath;
    ObjectHandle container;
    glm::vec2 containerStart{0.0f};
};

// "+Valor" in green or "-Valor" in red, drifting and fading once.
class PotionLabelPanel : public RunDisplayElement {
public:
    static inline PotionLabelPanel* SharedInstance = nullptr;
    float animTime = 1.0f;
    glm::vec2 animationPositionOffset{0.0f, 1.0f};
    float currentTime = 0.0f;
    bool isAnimating = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void PlayPotionLabel(std::string_view text, glm::vec4 colour);
    void PlayPotionDrink(std::string_view potionName);
    void PlayPotionUnDrink(std::string_view potionName);

private:
    glm::vec2 originalPosition{0.0f};
};

// The player's loot total (menus, store), every tenth frame.
class LootLabel : public RunDisplayElement {
public:
    void Update() override;

private:
    int lastLoot = -1;
};

// One figure of the last run, set each time the label is shown.
class SetRunValues : public RunDisplayElement {
public:
    enum class ValueSource { Score = 0, Distance = 1, Loot = 2, Booster = 3 };
    ValueSource Source = ValueSource::Score;
    static std::string Text(ValueSource source, const Character& knight);

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnEnable() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
};

// Shown while a run goes on and is not paused; a press pauses it.
class PauseButton : public RunDisplayElement {
public:
    void Awake() override;
    // Every frame it is shown (so it goes when the knight dies), and when the game master asks
    // (which brings it back once hidden).
    void Update() override { UpdateVisibility(); }
    void UpdateVisibility();
    void OnMessage(std::string_view name, const MessageArg& arg) override;

private:
    ObjectHandle parentGO;
};

class ResumeButton : public RunDisplayElement {
public:
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

private:
    std::string pausePanelPath;
    ObjectHandle PausePanel;
};

class QuitRunButton : public RunDisplayElement {
public:
    void OnMessage(std::string_view name, const MessageArg& arg) override;
};

// The pause plate and the 3-2-1 count-down before a paused run goes on, in real time: the
// game's time stands still until it ends.
class ResumePlate : public RunDisplayElement {
public:
    float ResumeTimerStart = 2.99f;
    float ResumeTimer = 0.0f;
    bool Resuming = false;
    glm::vec2 BaseScale{1.0f};
    double ResumeTimerStartTime = 0.0;
    int secondscheck = 0;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;
    void Reset();
    void Resume();

private:
    void EndPause();
    std::string pauseSpritePath, pauseLabelPath, countLabelPath, pausePlatePath;
    ObjectHandle PauseSprite, PauseLabel, PausePlate;
    UiLabel* CountLabel = nullptr;
};

// Layout aids: an object placed after a label's printed width, or at half its children's width.
class AutoAdjustForLabel : public RunDisplayElement {
public:
    float Extra = 0.0f;
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Update() override;
};

class CenterRelative : public Component {
public:
    void Update() override;
};

// The attract mode's demonstration says what it is, and the press that ends it says the game
// is ready for the player.
class DemoBanner : public RunDisplayElement {
public:
    float ReadySeconds = 4.0f;  // real seconds the ready prompt stays, unless a run starts first

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Update() override;

private:
    std::string demoPath, readyPath;
    ObjectHandle demo, ready;
    double readySince = -1.0;
    int readySeen = 0;
};

// The announcers of RunDisplayLinks reach the panels above from here on.
void ConnectRunDisplay();

}  // namespace brv

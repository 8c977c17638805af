/*
 * Turns the knight's live figures, the last run's figures and the loot record into label text and
 * visibility, and places objects by the width of their content. RunDisplayElement::Awake finds the
 * label and a named knight, so overrides call it before they touch the label. The Update methods
 * of the figures fetch the current value, compare it with the one last written and format it only
 * if it changed. A missing knight or label leaves the display as it was.
 */
#include "ui/RunDisplay.h"

#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "knight/Character.h"
#include "progression/ProgressManager.h"
#include "run/GameMaster.h"
#include "services/AccessOptions.h"
#include "ui/GameText.h"

#include <nlohmann/json.hpp>

namespace brv {

namespace RunDisplayFormat {

std::string Grouped(int64_t value) {
    const bool negative = value < 0;
    // Adding 1 before negating keeps the lowest int64_t from overflowing; the 1 is given back in
    // unsigned arithmetic.
    uint64_t v = negative ? uint64_t(-(value + 1)) + 1 : uint64_t(value);
    std::string digits;
    int n = 0;
    // Digits come out lowest first and are reversed at the end: 1234 builds "432,1" and returns
    // "1,234". The do loop runs once even for 0, which gives "0".
    do {
        if (n > 0 && n % 3 == 0) digits.push_back(',');
        digits.push_back(char('0' + v % 10));
        v /= 10;
        ++n;
    } while (v > 0);
    if (negative) digits.push_back('-');
    return {digits.rbegin(), digits.rend()};
}

std::string GroupedOrEmpty(int64_t value) { return value == 0 ? std::string() : Grouped(value); }

void ScoreDigits(int32_t score, std::string& out) {
    // A negative score never happens in a run; shown as its size rather than as garbage.
    const int64_t s = score < 0 ? -int64_t(score) : score;
    bool foundNonZero = false;
    // Each pass cuts out one digit, from the ten millions down to the ones. 1234567 skips its
    // leading zero and gives "1,234,567"; 123456789 loses its ninth digit and gives "23,456,789".
    for (int64_t modulo = 100000000; modulo >= 10; modulo /= 10) {
        const int digit = int((s % modulo) / (modulo / 10));
        if (digit > 0) foundNonZero = true;
        if (digit > 0 || foundNonZero) {
            out.push_back(char('0' + digit));
            // These two passes write the millions digit and the thousands digit, the places a
            // comma follows.
            if (modulo == 10000000 || modulo == 10000) out.push_back(',');
        }
    }
}

}  // namespace RunDisplayFormat

// --- shared ---

bool RunDisplayElement::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("MainCharacter", characterPath, "an object path");
    r.String("Label", labelPath, "an object path under this one");
    return r.Ok();
}

void RunDisplayElement::Awake() {
    // An empty path means the label sits on this very object; a path that finds nothing leaves
    // label null, which its users check.
    GameObject* at = labelPath.empty() ? &Object() : Object().FindChild(labelPath);
    label = at ? at->GetComponent<UiLabel>() : nullptr;
    if (!characterPath.empty())
        if (GameObject* o = GetScene().FindAny(characterPath)) knight = o->GetComponent<Character>();
}

Character* RunDisplayElement::Knight() const {
    if (Character* k = knight.Get()) return k;
    // The shared knight is looked up again whenever the cached handle is empty, so a knight made
    // after Awake is still found. An element with a named knight never falls back to the shared
    // one.
    if (characterPath.empty() && Character::SharedInstance) knight = Character::SharedInstance;
    return knight.Get();
}

bool RunDisplayElement::Running() const {
    const Character* k = Knight();
    return k && k->Mode == CharacterMode::Run;
}

void RunDisplayElement::SetLabelText(std::string text) {
    if (label) label->SetText(std::move(text));
}

// Elements polling with the same n work on the same frame, and a change can wait up to n - 1
// frames to be seen. n must not be 0.
bool RunDisplayElement::EveryNthFrame(int n) const { return GetScene().Time().FrameCount() % n == 0; }

// --- figures ---

void ShowScore::Awake() {
    RunDisplayElement::Awake();
    // The longest score takes ten characters, eight digits and two commas, so the buffer never
    // grows during a run.
    stringBuilder.reserve(30);
}

void ShowScore::Update() {
    if (!Running() || !label) return;
    const int32_t score = Knight()->Score;
    if (score == shown) return;  // the label's own layout is redone only when the text changes
    shown = score;
    stringBuilder.clear();
    RunDisplayFormat::ScoreDigits(score, stringBuilder);
    label->text.assign(stringBuilder);
}

void ShowCoins::Update() {
    if (!Running()) return;
    const int loot = Knight()->lootCollected;
    // current starts at -1, so the first running frame writes the label even when the loot is 0.
    if (loot == current) return;
    current = loot;
    SetLabelText(RunDisplayFormat::Grouped(loot));
}

void ShowMultiplier::Update() {
    if (!Running() || !EveryNthFrame(5)) return;
    const int mult = Knight()->ScoreMultiplier;
    // A multiplier below 2 shows as nothing, remembered as 0. Going from 3 to 1 clears the text
    // once, and a later 3 differs from 0 and is written again.
    if (mult < 2) {
        if (currentMult != 0) {
            currentMult = 0;
            SetLabelText("");
        }
        return;
    }
    if (mult == currentMult) return;
    currentMult = mult;
    SetLabelText(GameText::Get("hud.multiplierPrefix") + RunDisplayFormat::Grouped(mult));
}

void ShowCharges::Update() {
    if (!Running() || !EveryNthFrame(10)) return;
    const Character* k = Knight();
    const int now = charge == Charge::Shields ? k->ShieldBlocks : k->SwordBlocks;
    // The starting count of -1 matches neither branch's remembered value, so the first poll writes
    // the charges or clears whatever text the label came with.
    if (now > 0 && now != count) {
        count = now;
        SetLabelText(GameText::Get("hud.chargePrefix") + RunDisplayFormat::Grouped(now));
    } else if (now <= 0 && count != 0) {
        count = 0;
        SetLabelText("");
    }
}

bool MultiplierVisibility::Configure(const nlohmann::json& f, std::string* error) {
    if (!RunDisplayElement::Configure(f, error)) return false;
    FieldReader r(f, error);
    r.Float("Magnifier", Magnifier);
    r.Require(Magnifier >= 1.0f, "Magnifier must be at least 1");
    // Armed here so that the first flash starts at the configured size and not at the default.
    FlashScale = Magnifier;
    return r.Ok();
}

void MultiplierVisibility::Awake() {
    RunDisplayElement::Awake();
    SharedInstance = this;
    // The flash multiplies this scale, so the label ends at the size its layout gave it.
    if (label) BaseScale = label->scale;
}

void MultiplierVisibility::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

void MultiplierVisibility::Update() {
    const Character* k = Knight();
    if (!k || !label) return;
    vis = k->ScoreMultiplier > 1;
    if (label->Object().ActiveSelf() != vis) label->Object().SetActive(vis);
    if (Flash) {
        // The pop shrinks by 2 per second: a Magnifier of 2 is back at 1 after half a second. With
        // reduced motion a FlashScale of 1.6 is drawn as 1.15, over the same time.
        FlashScale = std::max(FlashScale - 2.0f * GetScene().Time().DeltaTime(), 1.0f);
        // Reduced motion: a quarter of the pop.
        const float shown = AccessOptions::Current().ReducedMotion ? 1.0f + (FlashScale - 1.0f) * 0.25f : FlashScale;
        label->scale = shown * BaseScale;
        if (FlashScale <= 1.0f) {
            Flash = false;
            // Ready for the next flash, which needs only Flash set to true.
            FlashScale = Magnifier;
        }
    }
}

bool PickupIndicator::Configure(const nlohmann::json& f, std::string* error) {
    if (!RunDisplayElement::Configure(f, error)) return false;
    FieldReader r(f, error);
    int type = int(Type);
    r.Int("Type", type);
    r.Require(type == 0 || type == 1, "Type must be 0 (sword) or 1 (shield)");
    Type = IndicatorType(type);
    r.String("IndicatorSprite", spritePath, "an object path under this one");
    return r.Ok();
}

void PickupIndicator::Awake() {
    RunDisplayElement::Awake();
    GameObject* at = spritePath.empty() ? nullptr : Object().FindChild(spritePath);
    sprite = at ? at->GetComponent<Widget>() : nullptr;
}

void PickupIndicator::Update() {
    const Character* k = Knight();
    if (!k || !sprite) return;
    const bool has = Type == IndicatorType::Sword ? k->HasSword() : k->HasShield();
    if (sprite->Object().ActiveSelf() == has) return;
    sprite->Object().SetActive(has);
    // Without a label path the label may sit on this component's own object; switching that off
    // would stop the polling that has to bring the indicator back.
    if (label && &label->Object() != &Object()) label->Object().SetActive(has);
}

// --- the record ---

void LootLabel::Update() {
    if (!EveryNthFrame(10)) return;
    const ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm) return;
    const int loot = pm->GetCurrentLoot();
    // -1 marks a label not written yet, so a total of 0 still gets its first "0".
    if (loot == lastLoot && lastLoot != -1) return;
    lastLoot = loot;
    SetLabelText(RunDisplayFormat::Grouped(loot));
}

bool SetRunValues::Configure(const nlohmann::json& f, std::string* error) {
    if (!RunDisplayElement::Configure(f, error)) return false;
    FieldReader r(f, error);
    int source = int(Source);
    r.Int("Source", source);
    r.Require(source >= 0 && source <= 3, "Source must be 0 (score), 1 (distance), 2 (loot) or 3 (booster)");
    Source = ValueSource(source);
    return r.Ok();
}

// Zero looks different by source: an empty text for the score, the bare suffix for the distance,
// and "0" for the loot, which also covers negative loot.
std::string SetRunValues::Text(ValueSource source, const Character& k) {
    switch (source) {
        case ValueSource::Score: return RunDisplayFormat::GroupedOrEmpty(k.LastRunScore);
        case ValueSource::Distance:
            return RunDisplayFormat::GroupedOrEmpty(k.LastRunDistance) + GameText::Get("hud.distanceSuffix");
        case ValueSource::Loot: return k.LastRunLoot <= 0 ? "0" : RunDisplayFormat::GroupedOrEmpty(k.LastRunLoot);
        case ValueSource::Booster: return GameText::Get("hud.boosterPrefix") + std::to_string(k.LastRunBoost);
    }
    return {};
}

void SetRunValues::OnEnable() {
    if (const Character* k = Knight()) SetLabelText(Text(Source, *k));
}

void SetRunValues::OnMessage(std::string_view name, const MessageArg&) {
    // Lets a label that is already showing be refreshed without switching it off and on.
    if (name == "Initialize") OnEnable();
}

// --- layout aids ---

bool AutoAdjustForLabel::Configure(const nlohmann::json& f, std::string* error) {
    if (!RunDisplayElement::Configure(f, error)) return false;
    FieldReader r(f, error);
    r.Float("Extra", Extra);
    return r.Ok();
}

void AutoAdjustForLabel::Update() {
    Widget* self = Object().GetComponent<Widget>();
    if (!self || !label) return;
    // A third of the printed width after scaling: 90 units at scale 1 put the object at x = 30.
    const float x = label->PrintedSize().x * label->scale.x / 3.0f;
    if (self->position.x != x) self->position.x = x;
}

void CenterRelative::Update() {
    Widget* self = Object().GetComponent<Widget>();
    if (!self) return;
    float minX = 0.0f, maxX = 0.0f;
    bool any = false;
    for (const GameObject* child : Object().Children()) {
        const Widget* w = child->GetComponent<Widget>();
        if (!w || !child->ActiveSelf()) continue;
        const float width = w->LayoutSize().x * w->scale.x;
        // The left edge follows from the pivot: a child at x = 20, 40 wide with pivot 0.5, starts
        // at 0.
        const float left = w->position.x - w->pivot.x * width;
        // The first active child sets both edges; comparing it with the initial zeros would
        // stretch the span to include 0.
        minX = any ? std::min(minX, left) : left;
        maxX = any ? std::max(maxX, left + width) : left + width;
        any = true;
    }
    // Half the span less a fixed 11 units: children covering 0 to 80 give 29. With no active child
    // the object goes to -11.
    const float x = any ? (maxX - minX) * 0.5f - 11.0f : -11.0f;
    if (self->position.x != x) self->position.x = x;
}

}  // namespace brv

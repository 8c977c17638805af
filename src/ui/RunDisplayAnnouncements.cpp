// The announcing parts of the run display: the rising proc text, the potion label, the mana
// crystals, the record banners and the attract mode's own words.
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "knight/Character.h"
#include "run/GameMaster.h"
#include "ui/GameText.h"
#include "ui/RunDisplay.h"
#include "ui/RunDisplayLinks.h"

#include <nlohmann/json.hpp>

namespace brv {

namespace {
// Routes one announcement to the panel of its kind. When that panel does not exist nothing is
// shown, and a proc text never falls through to the potion label.
void ShowAnnouncement(const RunDisplayLinks::Announcement& a) {
    using Kind = RunDisplayLinks::Announcement::Kind;
    if (a.kind == Kind::Proc) {
        if (ProcPanel* panel = ProcPanel::SharedInstance) panel->TriggerProc(a.text);
    } else if (PotionLabelPanel* panel = PotionLabelPanel::SharedInstance) {
        panel->PlayPotionLabel(a.text, a.colour);
    }
}
}  // namespace

// Both announcing panels call this as they wake. The second call only stores the same function
// again, so it does not matter which wakes first, and neither needs the other.
void ConnectRunDisplay() { RunDisplayLinks::SetAnnouncementSink(&ShowAnnouncement); }

// --- mana crystals ---

bool CrystalIndiators::ManaMetabolismActive() { return RunDisplayLinks::ManaMetabolismActive(); }
// The flag lives in RunDisplayLinks and not in this component, so it can be set before the
// crystals exist and outlasts them.
void CrystalIndiators::SetManaMetabolismActive(bool active) { RunDisplayLinks::SetManaMetabolismActive(active); }

bool CrystalIndiators::Configure(const nlohmann::json& f, std::string* error) {
    if (!RunDisplayElement::Configure(f, error)) return false;
    FieldReader r(f, error);
    std::vector<std::string> paths;
    r.Strings("Crystals", paths, "a list of four object paths under this one");
    if (r.Ok() && f.contains("Crystals")) {
        r.Require(paths.size() == 4, "Crystals must name four objects");
        // The loop has its own bound of four besides the check above, so a longer list in the data
        // cannot write past crystalPaths.
        for (size_t i = 0; i < paths.size() && i < 4; ++i) crystalPaths[i] = paths[i];
    }
    return r.Ok();
}

void CrystalIndiators::Awake() {
    RunDisplayElement::Awake();
    SharedInstance = this;
    for (size_t i = 0; i < 4; ++i) {
        // An empty path or a missing child leaves a null entry, which Reset and Update skip. The
        // other crystals still work.
        GameObject* o = crystalPaths[i].empty() ? nullptr : Object().FindChild(crystalPaths[i]);
        Crystals[i] = o ? o->GetComponent<UiSprite>() : nullptr;
    }
    Reset();
}

void CrystalIndiators::OnDestroy() {
    // Only the registered instance clears the slot, so the late end of an old display does not
    // unregister its successor.
    if (SharedInstance == this) SharedInstance = nullptr;
}

void CrystalIndiators::Reset() {
    for (UiSprite* c : Crystals)
        if (c) {
            c->sprite = "mana_empty";
            c->color = glm::vec4(0.5f);
        }
    // With -1 stored, the next Update sees a change for any count from 0 up and draws the crystals
    // afresh.
    lastCount = -1;
}

void CrystalIndiators::Update() {
    // Takes the slot again if it was emptied after Awake, for example when another instance that
    // held it was destroyed.
    if (!SharedInstance) SharedInstance = this;
    const Character* k = Knight();
    if (!k) return;
    const bool metabolism = ManaMetabolismActive();
    // Nothing is redrawn while both the count and the metabolism look are unchanged.
    // drawnMetabolism is only stored in Run mode, so a switch made outside a run stays pending and
    // shows once the run is on.
    if (k->ManaCount == lastCount && metabolism == drawnMetabolism) return;
    lastCount = k->ManaCount;
    for (int i = 0; i < 4; ++i) {
        UiSprite* c = Crystals[size_t(i)];
        if (!c) continue;
        // Crystals fill from the first: a ManaCount of 2 lights 0 and 1 and leaves 2 and 3 grey at
        // half strength.
        const bool on = i < k->ManaCount;
        c->sprite = on ? "mana_collected" : "mana_empty";
        c->color = on ? glm::vec4(1.0f) : glm::vec4(0.5f);
    }
    if (k->Mode == CharacterMode::Run) {
        // The fourth crystal is decided again after the loop: under metabolism it turns fully
        // transparent, whatever the count. This must come after the loop, which would otherwise
        // overwrite the colour.
        if (UiSprite* fourth = Crystals[3])
            fourth->color = metabolism ? glm::vec4(0.0f) : k->ManaCount == 4 ? glm::vec4(1.0f) : glm::vec4(0.5f);
        drawnMetabolism = metabolism;
    }
}

// --- proc panel ---

bool ProcPanel::Configure(const nlohmann::json& f, std::string* error) {
    if (!RunDisplayElement::Configure(f, error)) return false;
    FieldReader r(f, error);
    r.String("Container", containerPath, "an object path under this one");
    r.Float("RiseSpeed", RiseSpeed);
    r.Float("FadeSpeed", FadeSpeed);
    // With a speed of zero or less the alpha would never come down to 0 and the text would stay up
    // for good.
    r.Require(FadeSpeed > 0.0f, "FadeSpeed must be positive");
    return r.Ok();
}

void ProcPanel::Awake() {
    RunDisplayElement::Awake();
    SharedInstance = this;
    ConnectRunDisplay();
    // Without a path the panel's own object serves as the container. It is then never switched
    // off, since that would take this component with it, and the label's alpha alone hides the
    // text.
    container = containerPath.empty() ? &Object() : Object().FindChild(containerPath);
    if (GameObject* c = container.Get()) {
        // Update moves the container, so its resting place is kept here for TriggerProc to start
        // from.
        if (const Widget* w = c->GetComponent<Widget>()) containerStart = w->position;
        if (c != &Object()) c->SetActive(false);
    }
    if (label) label->color.a = 0.0f;
}

void ProcPanel::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

bool ProcPanel::Showing() const {
    const GameObject* c = container.Get();
    return c && c->ActiveInHierarchy() && label && label->color.a > 0.0f;
}

// A new proc replaces the one still rising: the text changes, the container drops back to its
// start and the alpha returns to 1. Nothing is queued.
void ProcPanel::TriggerProc(std::string_view text) {
    GameObject* c = container.Get();
    if (!c || !label) return;
    c->SetActive(true);
    label->SetText(std::string(text));
    if (Widget* w = c->GetComponent<Widget>()) w->position = containerStart;
    label->color = glm::vec4(1.0f);
}

void ProcPanel::Update() {
    GameObject* c = container.Get();
    if (!c || !label || !c->ActiveSelf()) return;
    const float dt = GetScene().Time().DeltaTime();
    if (label->color.a > 0.0f) {
        if (Widget* w = c->GetComponent<Widget>()) w->position.y += RiseSpeed * dt;
        // Both speeds are per second of game time. With FadeSpeed 0.5 and RiseSpeed 40 the text is
        // gone after 2 seconds, having risen 80 units.
        label->color.a -= FadeSpeed * dt;
    }
    // Tested after the fade step, so the container goes off in the same frame in which the alpha
    // reaches 0.
    if (label->color.a <= 0.0f && c != &Object()) c->SetActive(false);
}

// --- potion label ---

bool PotionLabelPanel::Configure(const nlohmann::json& f, std::string* error) {
    if (!RunDisplayElement::Configure(f, error)) return false;
    FieldReader r(f, error);
    r.Float("animTime", animTime);
    r.Vec2("animationPositionOffset", animationPositionOffset);
    r.Require(animTime > 0.0f, "animTime must be positive");
    return r.Ok();
}

void PotionLabelPanel::Awake() {
    RunDisplayElement::Awake();
    SharedInstance = this;
    ConnectRunDisplay();
    if (label) {
        // Taken before any animation has moved the label. Each later start and end puts the label
        // back here.
        originalPosition = label->position;
        label->Object().SetActive(false);
    }
}

void PotionLabelPanel::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

// Restarts the animation even when one is running. Because the position returns to the original
// first, the offsets of quick repeats do not add up.
void PotionLabelPanel::PlayPotionLabel(std::string_view text, glm::vec4 colour) {
    if (!label) return;
    label->Object().SetActive(true);
    label->color = colour;
    label->SetText(std::string(text));
    label->position = originalPosition;
    currentTime = 0.0f;
    isAnimating = true;
}

void PotionLabelPanel::PlayPotionDrink(std::string_view potionName) {
    PlayPotionLabel("+" + std::string(potionName), {0, 1, 0, 1});
}

void PotionLabelPanel::PlayPotionUnDrink(std::string_view potionName) {
    PlayPotionLabel("-" + std::string(potionName), {1, 0, 0, 1});
}

void PotionLabelPanel::Update() {
    if (!isAnimating || !label) return;
    currentTime += GetScene().Time().DeltaTime();
    // Up to animTime p stays within 0 to 1; the first frame beyond it hides the label instead of
    // drawing a negative alpha. With animTime 2, at 0.5 seconds p is 0.25, so the alpha is 0.75
    // and a quarter of the offset is applied.
    if (currentTime <= animTime) {
        const float p = currentTime / animTime;
        label->color.a = 1.0f - p;
        label->position = originalPosition + p * animationPositionOffset;
    } else {
        isAnimating = false;
        label->Object().SetActive(false);
        label->position = originalPosition;
        currentTime = 0.0f;
    }
}

// --- the attract mode ---

bool DemoBanner::Configure(const nlohmann::json& f, std::string* error) {
    if (!RunDisplayElement::Configure(f, error)) return false;
    FieldReader r(f, error);
    r.String("Demo", demoPath, "an object path under this one");
    r.String("Ready", readyPath, "an object path under this one");
    r.Float("ReadySeconds", ReadySeconds);
    return r.Ok();
}

void DemoBanner::Awake() {
    RunDisplayElement::Awake();
    demo = demoPath.empty() ? nullptr : Object().FindChild(demoPath);
    ready = readyPath.empty() ? nullptr : Object().FindChild(readyPath);
    // Starting from the present count keeps demonstrations that ended before this banner woke from
    // raising the prompt.
    readySeen = RunDisplayLinks::DemonstrationsEndedByPlayer();
}

void DemoBanner::Update() {
    const double now = GetScene().Time().RealtimeSinceStartup();
    const int ended = RunDisplayLinks::DemonstrationsEndedByPlayer();
    // The count is compared, not consumed, so no one has to reset it. Several ends between two
    // updates raise a single prompt.
    if (ended != readySeen) {
        readySeen = ended;
        readySince = now;
    }
    // The prompt goes with the player's own run, or after a while.
    const Character* k = Knight();
    // A negative readySince means that no prompt is up. Real time is used, so with ReadySeconds 5
    // a prompt raised at 12.0 goes after 17.0 even if the game's time stands still.
    if (readySince >= 0.0 && ((k && k->Mode == CharacterMode::Run && !RunDisplayLinks::Demonstrating()) ||
                              now - readySince > ReadySeconds))
        readySince = -1.0;
    const bool showDemo = RunDisplayLinks::Demonstrating();
    // A running demonstration takes precedence, so the two texts are never asked for together.
    const bool showReady = !showDemo && readySince >= 0.0;
    if (GameObject* d = demo.Get(); d && d->ActiveSelf() != showDemo) d->SetActive(showDemo);
    if (GameObject* r = ready.Get(); r && r->ActiveSelf() != showReady) r->SetActive(showReady);
}

}  // namespace brv

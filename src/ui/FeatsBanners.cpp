/*
 * Shows three notices: the mid-run banner, the objective banner and the treasure's fanfare. Both
 * banners follow one cycle: Extend starts the slide, the slide calls FinishExtend on arrival, a
 * timer then calls Retract, and the slide ends with FinishRetract. The flags retracted and
 * extended mark the two resting ends, and both are false while the slide is under way. The fanfare
 * has no slide and runs on two timers instead. Each notice switches its object off in Awake and
 * again when it is done, and each is cut short once the game mode is Menu.
 */
#include "ui/FeatsBanners.h"

#include "core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "knight/KnightLinks.h"
#include "progression/Achievement.h"
#include "progression/ObjectiveManager.h"
#include "progression/ProgressManager.h"
#include "run/GameMaster.h"
#include "services/AudioManager.h"
#include "ui/FeatsScreens.h"
#include "ui/GameText.h"
#include "ui/NumberFormat.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

// Gives null both for a missing object and for a missing component, so callers need only one test.
template <class W>
W* WidgetAt(const ObjectHandle& h) {
    return h.Get() ? h.Get()->GetComponent<W>() : nullptr;
}
void WriteLabel(const ObjectHandle& h, const std::string& text) {
    // The text is compared first, so an unchanged label is not set again.
    if (UiLabel* l = WidgetAt<UiLabel>(h); l && l->text != text) l->SetText(text);
}
void Show(const ObjectHandle& h, bool shown) {
    if (GameObject* o = h.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}
// An empty path gives an empty handle, which the helpers above skip; a template can thus leave a
// part out.
ObjectHandle Under(GameObject& self, const std::string& path) {
    return path.empty() ? ObjectHandle(nullptr) : ObjectHandle(self.FindChild(path));
}
// A shown panel stands upright at its own size.
void Upright(const ObjectHandle& h) {
    if (Widget* w = WidgetAt<Widget>(h)) w->scale = glm::vec2(1.0f);
}
void ReadPathField(FieldReader& r, const char* key, std::string& out) { r.String(key, out, "an object path"); }

bool BetweenRuns() {
    const GameMaster* gm = GameMaster::SharedInstance;
    // Without a GameMaster the answer is false, so nothing is put away on that account.
    return gm && gm->CurrentGameMode == GameMode::Menu;
}
template <class Slide>
void HideSlide(const ObjectHandle& offset) {
    if (GameObject* o = offset.Get())
        if (Slide* slide = o->GetComponent<Slide>()) slide->JumpHidden();
}

}  // namespace

// --- the slide ---

bool BannerSlide::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Vec2("HiddenPosition", HiddenPosition);
    r.Float("SlideSeconds", SlideSeconds);
    // Update divides by this value, so zero must be refused here.
    r.Require(SlideSeconds > 0.0f, "SlideSeconds must be above 0");
    return r.Ok();
}

void BannerSlide::Awake() {
    // Play may already have called this. A second pass would take the hidden position for the
    // shown one, and the banner would then slide to the wrong place.
    if (placed) return;
    placed = true;
    if (Widget* w = Object().GetComponent<Widget>()) shown = w->position;
    JumpHidden();
}

// Moves to the hidden end without calling FinishRetract, so the owner has to reset its own flags,
// as both PutAway methods do.
void BannerSlide::JumpHidden() {
    t = 0.0f;
    moving = false;
    if (Widget* w = Object().GetComponent<Widget>()) w->position = shown + HiddenPosition;
}

void BannerSlide::Play(bool extend) {
    // Needed when Play comes before the slide's own Awake. It has to run before the lines below,
    // because JumpHidden inside it clears moving.
    if (!placed) Awake();
    extending = extend;
    moving = true;
}

void BannerSlide::Update() {
    if (!moving) return;
    const float step = GetScene().Time().DeltaTime() / SlideSeconds;
    // t runs from 0 (hidden) to 1 (shown) and is clamped at both ends. A change of direction
    // midway carries on from the current t, so the banner does not jump.
    t = extending ? std::min(1.0f, t + step) : std::max(0.0f, t - step);
    // Eases both ends of the move. At t = 0.25 this gives 0.0625 * 2.5 = 0.156, so about 84% of
    // the hidden offset is still left.
    const float eased = t * t * (3.0f - 2.0f * t);
    if (Widget* w = Object().GetComponent<Widget>()) w->position = shown + (1.0f - eased) * HiddenPosition;
    if (extending && t >= 1.0f) {
        // Cleared before the callback, so that a Play call made from inside it would not be
        // undone.
        moving = false;
        FinishExtend();
    } else if (!extending && t <= 0.0f) {
        moving = false;
        FinishRetract();
    }
}

void MidRunOffset::FinishExtend() {
    // The panel sets this link in its own Awake; without it the slide simply stops.
    if (midrunpanel) midrunpanel->FinishExtend();
}
void MidRunOffset::FinishRetract() {
    if (midrunpanel) midrunpanel->FinishRetract();
}
void ObjectiveOffset::FinishExtend() {
    if (objectivepanel) objectivepanel->FinishExtend();
}
void ObjectiveOffset::FinishRetract() {
    if (objectivepanel) objectivepanel->FinishRetract();
}

// --- the mid-run banner ---

bool MidRunAchievement::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("DurationToShow", DurationToShow);
    ReadPathField(r, "Offset", offsetPath);
    ReadPathField(r, "Panel", panelPath);
    ReadPathField(r, "ChallengeCompletePanel", challengePath);
    ReadPathField(r, "DoubleLootText", lootTextPath);
    r.Require(DurationToShow > 0.0f, "DurationToShow must be above 0");
    return r.Ok();
}

void MidRunAchievement::Awake() {
    SharedInstance = this;
    GameObject& self = Object();
    offset = Under(self, offsetPath);
    panel = Under(self, panelPath);
    ChallengeCompletePanel = Under(self, challengePath);
    DoubleLootText = Under(self, lootTextPath);
    if (GameObject* o = offset.Get())
        if (MidRunOffset* slide = o->GetComponent<MidRunOffset>()) slide->midrunpanel = this;
    // Made hidden: the run's feats switch it on.
    self.SetActive(false);
}

void MidRunAchievement::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

void MidRunAchievement::OnEnable() {
    // Between two feats nothing shows; a slide cut short by a pause goes on where it was.
    if (retracted) ShowPanel(false);
}

void MidRunAchievement::ShowPanel(bool shown) { Show(panel, shown); }

AchievementPanel* MidRunAchievement::Panel() const {
    GameObject* p = panel.Get();
    return p ? p->GetComponent<AchievementPanel>() : nullptr;
}

void MidRunAchievement::AccomplishAchievement(const Achievement& achievement) {
    const GameMaster* gm = GameMaster::SharedInstance;
    // A feat earned outside a run or in the tutorial is dropped here, not kept for later.
    if (!gm || gm->CurrentGameMode != GameMode::Running || KnightLinks::TutorialMode()) return;
    if (const ObjectiveManager* om = ObjectiveManager::SharedInstance; om && om->ChallengeAchievement == &achievement)
        ChallengeAchievement = &achievement;
    // The queue holds plain pointers, so an achievement must outlive its wait here and its time on
    // the banner.
    AchievementQueue.push_back(&achievement);
    // The object is off between notices, and FixedUpdate is what takes the queue up.
    if (!Object().ActiveSelf()) Object().SetActive(true);
}

void MidRunAchievement::ClearQueue() {
    AchievementQueue.clear();
    ChallengeAchievement = nullptr;
}

void MidRunAchievement::Update() {
    if (BetweenRuns()) PutAway();
}

// Brings the banner back to its resting state from any point of the cycle. The slide jumps without
// a callback, so retracted is set by hand; left false, it would keep FixedUpdate from starting
// another notice.
void MidRunAchievement::PutAway() {
    ClearQueue();
    DisplayBestDistance = DisplayHighScore = false;
    extended = false;
    retracted = true;
    showtimer = 0.0f;
    HideSlide<MidRunOffset>(offset);
    ShowPanel(false);
    Object().SetActive(false);
}

void MidRunAchievement::FixedUpdate() {
    // Starts one notice at a time, and only from rest: the distance record first, then the high
    // score, then the queue. Extend clears retracted, so the others wait until FinishRetract.
    if (retracted) {
        if (DisplayBestDistance) {
            DisplayBestDistance = false;
            SetupDistancePanel();
            Extend();
        } else if (DisplayHighScore) {
            DisplayHighScore = false;
            SetupScorePanel();
            Extend();
        } else if (!AchievementQueue.empty()) {
            auto next = AchievementQueue.begin();
            // The front entry is the default, but the challenge's feat goes ahead of it. With A,
            // B, C queued and C the challenge, C is shown first, then A and B. If it is queued
            // twice, the later entry is taken.
            for (auto it = AchievementQueue.begin(); it != AchievementQueue.end(); ++it)
                if (ChallengeAchievement && *it == ChallengeAchievement) next = it;
            // The pointer is read out before the erase, which makes the iterator invalid.
            const Achievement* a = *next;
            AchievementQueue.erase(next);
            SetupObjectivePanel(*a);
            Extend();
        }
    }
    // Only the time spent fully out counts; the slides at either end come on top of
    // DurationToShow.
    if (extended) {
        showtimer += GetScene().Time().FixedDeltaTime();
        if (showtimer >= DurationToShow) {
            showtimer = 0.0f;
            Retract();
        }
    }
}

void MidRunAchievement::SetupDistancePanel() {
    // FinishExtend compares this exact text to choose the spoken phrase.
    currentId = "DISTANCE";
    // A record is no achievement; a pointer left from the last feat could make Extend show the
    // challenge line.
    current = nullptr;
    ProgressManager* pm = ProgressManager::SharedInstance;
    const int best = pm ? pm->GetProgressStore().HighestDistance : 0;
    if (AchievementPanel* p = Panel()) {
        p->Setup(currentId, GameText::Get("feats.bestDistanceBanner"),
                 FeatsText::Fill(GameText::Get("feats.bestDistanceText"), FormatMetres(best)), "best_distance");
        p->Object().SetName("BestDistance");
    }
    ShowPanel(true);
    Upright(panel);
}

void MidRunAchievement::SetupScorePanel() {
    currentId = "SCORE";
    current = nullptr;
    ProgressManager* pm = ProgressManager::SharedInstance;
    const int best = pm ? pm->GetProgressStore().HighScore : 0;
    if (AchievementPanel* p = Panel()) {
        p->Setup(currentId, GameText::Get("feats.highScoreBanner"),
                 FeatsText::Fill(GameText::Get("feats.highScoreText"), FormatCount(best)), "best_score");
        p->Object().SetName("BestScore");
    }
    ShowPanel(true);
    Upright(panel);
}

// Has to run before Extend, which reads current to decide whether this is the challenge's feat.
// Text and picture are taken from the achievement now, with the description meant for after the
// unlock.
void MidRunAchievement::SetupObjectivePanel(const Achievement& a) {
    currentId = a.Identifier;
    current = &a;
    if (AchievementPanel* p = Panel()) {
        p->Setup(a.Identifier, a.Name, a.PostUnlockDescription, a.SpriteName);
        p->SetEarned(true);
        p->Object().SetName(FeatsText::AchievementPanelName(a.Identifier));
    }
    ShowPanel(true);
    Upright(panel);
}

void MidRunAchievement::Extend() {
    // A call while the banner is out or moving is ignored, which keeps the timer and the slide in
    // step.
    if (!retracted) return;
    retracted = false;
    showtimer = 0.0f;
    if (GameObject* o = offset.Get())
        if (MidRunOffset* slide = o->GetComponent<MidRunOffset>()) slide->Play(true);
    // current is tested first because for a record both pointers may be null, and two nulls would
    // compare as a match.
    const bool challenge = current && current == ChallengeAchievement;
    Show(ChallengeCompletePanel, challenge);
    if (challenge) {
        // Paid already, as it was earned: this only tells the player.
        const int reward = ObjectiveManager::GetChallengeLootReward(*current);
        WriteLabel(DoubleLootText, FeatsText::Fill(GameText::Get("feats.bonusLoot"), std::to_string(reward)));
        // Told once; from here on the queue is taken from the front again.
        ChallengeAchievement = nullptr;
    }
}

void MidRunAchievement::Retract() {
    // Works only from the fully extended state, so a slide still coming out is not turned round
    // here.
    if (!extended) return;
    extended = false;
    if (GameObject* o = offset.Get())
        if (MidRunOffset* slide = o->GetComponent<MidRunOffset>()) slide->Play(false);
}

void MidRunAchievement::FinishExtend() {
    extended = true;
    AudioManager::Play("Achievement");
    const bool distance = currentId == "DISTANCE";
    // Only the distance record has phrases of its own; the high score shares those of the feats.
    const std::string phrase = distance ? "DepthRecord" + std::to_string(CosmeticRandom().Range(1, 5))
                                        : "Achievement" + std::to_string(CosmeticRandom().Range(1, 7));
    // The phrase is picked now and captured by value, so it no longer depends on what the banner
    // shows a second later.
    GetScene().Tasks().Invoke(this, 1.0, [phrase] { AudioManager::Play(phrase); });
}

void MidRunAchievement::FinishRetract() {
    retracted = true;
    ShowPanel(false);
    const GameMaster* gm = GameMaster::SharedInstance;
    // In Staging the object goes off even with notices waiting. The queue and the record flags are
    // not cleared on this path.
    if (gm && gm->CurrentGameMode == GameMode::Staging) {
        Object().SetActive(false);
        return;
    }
    DeactivateIfQueueEmpty();
}

void MidRunAchievement::DeactivateIfQueueEmpty() {
    // While something is pending the object stays on, so that the next FixedUpdate can start it.
    if (!Pending()) Object().SetActive(false);
}

// --- the objective banner ---

bool ObjectivePanel::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("DurationToShow", DurationToShow);
    ReadPathField(r, "Offset", offsetPath);
    ReadPathField(r, "Panel", panelPath);
    ReadPathField(r, "LootRewardLabel", rewardPath);
    r.Require(DurationToShow > 0.0f, "DurationToShow must be above 0");
    return r.Ok();
}

void ObjectivePanel::Awake() {
    SharedInstance = this;
    GameObject& self = Object();
    offset = Under(self, offsetPath);
    panel = Under(self, panelPath);
    LootRewardLabel = Under(self, rewardPath);
    if (GameObject* o = offset.Get())
        if (ObjectiveOffset* slide = o->GetComponent<ObjectiveOffset>()) slide->objectivepanel = this;
    self.SetActive(false);
}

void ObjectivePanel::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

AchievementPanel* ObjectivePanel::Panel() const {
    GameObject* p = panel.Get();
    return p ? p->GetComponent<AchievementPanel>() : nullptr;
}

void ObjectivePanel::ShowObjective() {
    ObjectiveManager* om = ObjectiveManager::SharedInstance;
    Objective = om ? om->GetNextObjective() : nullptr;
    if (!Objective) {
        // With no objective left, the object goes off only if the banner is at rest; one already
        // out finishes its cycle.
        if (retracted) Object().SetActive(false);
        return;
    }
    SetupObjectivePanel(*Objective);
    WriteLabel(LootRewardLabel, FeatsText::Fill(GameText::Get("feats.bounty"),
                                                FormatCount(ObjectiveManager::GetChallengeLootReward(*Objective))));
    // If the banner is already out this does nothing: the new texts appear in place and the
    // running timer is not restarted.
    Extend();
}

void ObjectivePanel::SetupObjectivePanel(const Achievement& a) {
    if (AchievementPanel* p = Panel()) {
        p->Setup(a.Identifier, a.Name, a.Description, a.SpriteName);
        p->SetEarned(true);
        p->Object().SetName(FeatsText::AchievementPanelName(a.Identifier));
    }
    Show(panel, true);
    Upright(panel);
}

void ObjectivePanel::Extend() {
    if (!retracted) return;
    retracted = false;
    showtimer = 0.0f;
    if (GameObject* o = offset.Get())
        if (ObjectiveOffset* slide = o->GetComponent<ObjectiveOffset>()) slide->Play(true);
}

void ObjectivePanel::Retract() {
    if (!extended) return;
    extended = false;
    if (GameObject* o = offset.Get())
        if (ObjectiveOffset* slide = o->GetComponent<ObjectiveOffset>()) slide->Play(false);
}

// As with the mid-run banner, the slide makes no callback here, so the flags are reset by hand.
// Otherwise Extend would refuse the next objective.
void ObjectivePanel::PutAway() {
    extended = false;
    retracted = true;
    showtimer = 0.0f;
    HideSlide<ObjectiveOffset>(offset);
    Object().SetActive(false);
}

void ObjectivePanel::Update() {
    // Checked before the extended test, so that a banner still sliding is put away too.
    if (BetweenRuns()) return PutAway();
    if (!extended) return;
    showtimer += GetScene().Time().DeltaTime();
    if (showtimer >= DurationToShow) {
        showtimer = 0.0f;
        Retract();
    }
}

void ObjectivePanel::FinishExtend() { extended = true; }

void ObjectivePanel::FinishRetract() {
    retracted = true;
    // Nothing is queued here, so the object can go off as soon as the slide is back.
    Object().SetActive(false);
}

// --- the treasure's fanfare ---

bool CollectibleFanfare::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("Duration", Duration);
    r.Float("TurnDegreesPerFrame", TurnDegreesPerFrame);
    ReadPathField(r, "CollectibleOffset", offsetPath);
    ReadPathField(r, "Icon", iconPath);
    ReadPathField(r, "SpotLight", spotPath);
    ReadPathField(r, "UIGlow", glowPath);
    ReadPathField(r, "DestroyEffect", burstPath);
    ReadPathField(r, "NameLabel", namePath);
    r.Require(Duration > 0.0f, "Duration must be above 0");
    return r.Ok();
}

void CollectibleFanfare::Awake() {
    SharedInstance = this;
    timer = timer2 = 0.0f;
    GameObject& self = Object();
    CollectibleOffset = Under(self, offsetPath);
    icon = Under(self, iconPath);
    SpotLight = Under(self, spotPath);
    UIGlow = Under(self, glowPath);
    DestroyEffect = Under(self, burstPath);
    NameLabel = Under(self, namePath);
    // Noted once, so that both the start and the end of a fanfare can put the widget back.
    if (Widget* w = WidgetAt<Widget>(CollectibleOffset)) CollectibleOffsetStart = w->position;
    self.SetActive(false);
}

void CollectibleFanfare::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

void CollectibleFanfare::SpawnCollectible(CollectibleType type) {
    shownType = type;
    // The task runs 1.3 seconds later; the copy keeps a change of Phrase in between from altering
    // what is played.
    const std::string phrase = Phrase;
    GetScene().Tasks().Invoke(this, 1.3, [phrase] {
        // Any voice still speaking is stopped, even when no phrase follows.
        if (AudioManager* audio = AudioManager::Instance) audio->StopVoice();
        if (!phrase.empty()) AudioManager::Play(phrase);
    });
    if (Widget* w = WidgetAt<Widget>(CollectibleOffset)) w->position = CollectibleOffsetStart;
    // Zero means idle for both timers, so they start just above it; at 0 Update would return
    // early.
    timer = timer2 = 0.01f;
    angle = CosmeticRandom().Range(0.0f, 360.0f);
    burst = 0.0f;
    if (UiSprite* s = WidgetAt<UiSprite>(icon)) s->sprite = FeatsText::CollectableSpriteName(type);
    WriteLabel(NameLabel, FeatsText::CollectableName(type));
    Show(icon, true);
    Show(SpotLight, true);
    Show(UIGlow, true);
    Show(NameLabel, true);
    Show(DestroyEffect, false);
}

void CollectibleFanfare::Update() {
    // With a Duration of 3, timer2 is raised to 4 and the time step carries it past the end test
    // at the bottom.
    if (BetweenRuns()) timer2 = std::max(timer2, Duration + 1.0f);  // ends at once
    if (timer2 <= 0.0f) return;
    const float dt = GetScene().Time().DeltaTime();
    timer2 += dt;
    if (timer > 0.0f && icon.Get() && icon.Get()->ActiveSelf()) {
        timer += dt;
        // The remainder keeps the angle below a full turn: 355 plus a step of 10 gives 5.
        angle = std::fmod(angle + TurnDegreesPerFrame, 360.0f);
        // Turning about its upright axis: seen from the front its width follows the cosine.
        if (Widget* w = WidgetAt<Widget>(icon)) w->scale = glm::vec2(std::abs(std::cos(glm::radians(angle))) * 0.85f + 0.15f, 1.0f);
        // The glow swings between 0.5 and 1.0, so it never goes out while the icon is shown.
        if (Widget* glow = WidgetAt<Widget>(UIGlow)) glow->alpha = 0.75f + 0.25f * std::sin(timer * 4.0f);
        // timer ends the icon and sets off the burst, while timer2 keeps the name up one second
        // longer. With a Duration of 3 the icon goes just after 3 and the name just after 4, which
        // leaves room for the 0.6 second burst.
        if (timer > Duration) {
            timer = 0.0f;
            Show(icon, false);
            Show(SpotLight, false);
            Show(UIGlow, false);
            Show(DestroyEffect, true);
            burst = 0.0f;
        }
    }
    if (GameObject* b = DestroyEffect.Get(); b && b->ActiveSelf()) {
        // The burst grows and fades, then goes.
        burst += dt;
        if (Widget* w = b->GetComponent<Widget>()) {
            // Halfway through, at 0.3 seconds, the scale is 0.6 + 0.48 = 1.08 and the alpha 0.5.
            // The alpha reaches 0 at 0.6, just before the object goes off, so nothing is seen to
            // vanish.
            w->scale = glm::vec2(0.6f + 1.6f * burst);
            w->alpha = std::max(0.0f, 1.0f - burst / 0.6f);
        }
        if (burst > 0.6f) b->SetActive(false);
    }
    if (timer2 > Duration + 1.0f) {
        // Back to idle, so a later Update returns early until SpawnCollectible sets the timers
        // again.
        timer2 = 0.0f;
        Show(NameLabel, false);
        if (Widget* w = WidgetAt<Widget>(CollectibleOffset)) w->position = CollectibleOffsetStart;
        Object().SetActive(false);
    }
}

// Ties the component names to their classes. The slide is registered only in its two offset forms,
// each of which reports to its own panel.
void RegisterFeatsBanners(ComponentRegistry& registry) {
    registry.Register<MidRunAchievement>("MidRunAchievement");
    registry.Register<MidRunOffset>("MidRunOffset");
    registry.Register<ObjectivePanel>("ObjectivePanel");
    registry.Register<ObjectiveOffset>("ObjectiveOffset");
    registry.Register<CollectibleFanfare>("CollectibleFanfare");
}

}  // namespace brv

/*
 * Runs small animated bugs that settle on interface buttons, leave when their panel goes, and can
 * be squashed with a click. A requester on a panel asks the shared controller for bugs as it is
 * enabled and disabled; the controller holds each one back for its delay, then shows it or sets
 * its exit state. From there the bug's own Update drives a state machine, with one flight at a
 * time and a callback at its end. A squashed bug leaves a splat on the parchment behind it, which
 * fades once the bug is gone. A plain link that opens a social page is here too.
 */
#include "ui/ButtonBugs.h"

#include "core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "engine/ui/Widget.h"
#include "services/AudioManager.h"
#include "services/PlainText.h"
#include "services/Social.h"
#include "services/WebAddresses.h"
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

// The model's animations and how long each plays.
struct BugClip {
    std::string_view name;
    float length;
};
constexpr BugClip kBugClips[] = {
    {"landing", 0.6f}, {"idle", 1.4f}, {"idle wing flap", 0.9f}, {"walk cycle", 0.4f}, {"squash", 0.25f}};

// An unknown name has length 0, so IsPlaying reports such a clip as finished at once.
float BugClipLength(std::string_view name) {
    for (const BugClip& c : kBugClips)
        if (c.name == name) return c.length;
    return 0.0f;
}

Widget* WidgetOf(GameObject* o) { return o ? o->GetComponent<Widget>() : nullptr; }

// The type's number is the index into the controller's path, delay, pending and presence lists, so
// the order of those lists in the template fields must follow BugType.
size_t Slot(BugType type) { return size_t(type); }

}  // namespace

// ---- controller

bool BugController::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Strings("BugList", bugPaths, "a list of object paths");
    r.Floats("FlyInAfter", FlyInAfter);
    return r.Ok();
}

void BugController::Awake() {
    SharedInstance = this;
    BugIn.assign(size_t(BugType::Max), false);
    // Missing delays become 0 and surplus ones are cut off, so RequestFlyIn can index this list
    // once it has checked the type against BugIn.
    FlyInAfter.resize(size_t(BugType::Max), 0.0f);
}

void BugController::OnDestroy() {
    // A controller that has since taken over the shared pointer must not be unregistered by the
    // old one going away.
    if (SharedInstance == this) SharedInstance = nullptr;
}

// The bugs sit on buttons of panels that start hidden: they are found on first use.
void BugController::Resolve() {
    // The search is made once. A bug that is not found this first time stays null for the life of
    // the controller.
    if (resolved) return;
    resolved = true;
    BugList.assign(size_t(BugType::Max), nullptr);
    for (size_t i = 0; i < bugPaths.size() && i < BugList.size(); ++i) {
        // An empty path still uses up its slot, so the bugs after it keep their numbers.
        if (bugPaths[i].empty()) continue;
        GameObject* o = Object().FindChild(bugPaths[i]);
        // The controller's own children are tried first, then the whole scene.
        if (!o) o = GetScene().FindAny(bugPaths[i]);
        if (o) BugList[i] = o->GetComponent<ButtonBug>();
    }
}

// Const for its callers, though the first call fills the list. Gives null for a type out of range
// or a bug that was not found.
ButtonBug* BugController::Bug(BugType type) const {
    const_cast<BugController*>(this)->Resolve();
    return Slot(type) < BugList.size() ? BugList[Slot(type)].Get() : nullptr;
}

bool BugController::FlyInPending(BugType type) const {
    // An id of 0 means no fly-in is waiting. The callback and RequestFlyOut both set it back to 0.
    const TaskId id = pendingFlyIn[Slot(type)];
    return id != 0 && GetScene().Tasks().IsRunning(id);
}

// Does nothing for a bug that is already in. BugIn is set only after the bug is found, so a
// request that failed does not mark it as present.
void BugController::RequestFlyIn(BugType type) {
    if (type == BugType::GameCenter || Slot(type) >= BugIn.size() || BugIn[Slot(type)]) return;
    ButtonBug* bug = Bug(type);
    if (!bug) return;
    BugIn[Slot(type)] = true;
    // The bug is put back to its starting state now but stays inactive until the delay is over.
    bug->reset();
    bug->Object().SetActive(false);
    // The delayed task keeps a handle, not a pointer, because the bug may be destroyed while the
    // task waits.
    Handle<ButtonBug> handle = bug;
    pendingFlyIn[Slot(type)] = GetScene().Tasks().Invoke(this, FlyInAfter[Slot(type)], [this, type, handle] {
        pendingFlyIn[Slot(type)] = 0;
        if (ButtonBug* b = handle.Get()) b->Object().SetActive(true);
    });
}

void BugController::RequestFlyOut(BugType type) {
    if (Slot(type) >= BugIn.size() || !BugIn[Slot(type)]) return;
    BugIn[Slot(type)] = false;
    // A bug asked off before it came must not turn up later on a panel that is gone.
    if (pendingFlyIn[Slot(type)] != 0) {
        GetScene().Tasks().Stop(pendingFlyIn[Slot(type)]);
        pendingFlyIn[Slot(type)] = 0;
    }
    ButtonBug* bug = Bug(type);
    if (!bug) return;
    // Only a bug that is visible, has landed and is unharmed flies away. One still arriving,
    // hidden or squashed falls instead, and for a squashed bug the end of that fall also starts
    // the splat's fade.
    const bool settled = bug->Object().ActiveInHierarchy() && bug->state != BugState::FlyIn && !bug->squished;
    bug->state = settled ? BugState::FlyOut : BugState::Fall;
}

// ---- requester

bool BugRequester::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    std::vector<int32_t> in, out;
    r.Ints("ShouldFlyIn", in);
    r.Ints("ShouldFlyOut", out);
    // The lists are replaced only when the field is present, so a template that leaves one out
    // keeps the default. Any number other than 0 means yes, and entry i stands for BugType i.
    if (f.contains("ShouldFlyIn")) ShouldFlyIn.assign(in.begin(), in.end());
    if (f.contains("ShouldFlyOut")) ShouldFlyOut.assign(out.begin(), out.end());
    return r.Ok();
}

// Without a controller the request is lost; it is not repeated until the next enable.
void BugRequester::OnEnable() {
    if (BugController* bugs = BugController::SharedInstance)
        for (size_t i = 0; i < ShouldFlyIn.size(); ++i)
            if (ShouldFlyIn[i]) bugs->RequestFlyIn(BugType(i));
}

void BugRequester::OnDisable() {
    if (BugController* bugs = BugController::SharedInstance)
        for (size_t i = 0; i < ShouldFlyOut.size(); ++i)
            if (ShouldFlyOut[i]) bugs->RequestFlyOut(BugType(i));
}

// ---- splat

bool SplatFade::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("FadeTime", FadeTime);
    r.Float("MinX", MinX);
    r.Float("MaxX", MaxX);
    r.String("Vis", visPath, "an object path");
    return r.Ok();
}

// Remembers the full colour and size. The fade and the clipping both work from these, so a second
// clip starts from the whole picture and not from one already cut.
void SplatFade::Awake() {
    Vis = WidgetOf(Object().FindChild(visPath));
    if (Widget* vis = Vis.Get()) {
        solidColor = vis->color;
        visSize = vis->size;
    }
    // Same colour with alpha 0, so the mix changes the opacity alone.
    fadedColor = glm::vec4(glm::vec3(solidColor), 0.0f);
}

void SplatFade::StartFade() {
    fading = true;
    fadeTimer = 0.0f;
}

void SplatFade::Update() {
    if (!fading || faded) return;
    fadeTimer += GetScene().Time().DeltaTime();
    // A FadeTime of 0 or less counts as fully faded, so the splat goes on the first update after
    // StartFade.
    const float k = FadeTime > 0 ? std::clamp(fadeTimer / FadeTime, 0.0f, 1.0f) : 1.0f;
    if (Widget* vis = Vis.Get()) vis->color = glm::mix(solidColor, fadedColor, k);
    if (fadeTimer < FadeTime) return;
    faded = true;
    // Hidden before its solid colour is put back, so the splat does not flash up again on its way
    // out.
    Object().SetActive(false);
    if (Widget* vis = Vis.Get()) vis->color = solidColor;
    GetScene().Destroy(&Object());
}

// Trims a splat that hangs over the parchment's side; x is its middle as a fraction of the
// parchment's width, 0 being the centre. With MaxX 0.4, HalfLength 0.2 and x 0.45 the cut is 0.25:
// a picture 80 wide becomes 60 wide and moves 10 to the left. Its left edge stays at -40 and only
// the right side is lost.
void SplatFade::clip(float x) {
    float sign = 0.0f;
    cut = 0.0f;
    if (x > MaxX) {
        cut = (x - MaxX) / HalfLength;
        sign = -1.0f;
    } else if (x < MinX) {
        cut = (MinX - x) / HalfLength;
        sign = 1.0f;
    }
    // Past the whole of its length nothing is left to show, never less than nothing.
    cut = std::clamp(cut, 0.0f, 1.0f);
    if (Widget* vis = Vis.Get()) {
        vis->size.x = visSize.x * (1.0f - cut);
        vis->position.x = sign * cut * visSize.x * 0.5f;
    }
}

// ---- bugs

bool ButtonBug::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Vec2("InitialPos", InitialPos);
    r.Float("WalkChance", WalkChance);
    r.Float("WalkTime", WalkTime);
    r.Float("WalkSpeed", WalkSpeed);
    r.Int("TimesToWalk", TimesToWalk);
    r.Float("TimeWaitBeforeFlight", TimeWaitBeforeFlight);
    r.Vec2("FlyInFrom", FlyInFrom);
    r.Vec2("FlyOutTo", FlyOutTo);
    r.Vec2("FallBy", FallBy);
    r.Float("FlyInTime", FlyInTime);
    r.Float("FlyOutTime", FlyOutTime);
    r.Float("FallTime", FallTime);
    r.String("WalkSound", WalkSound, "a clip name");
    r.String("SplatPrefab", SplatPrefab, "a template path");
    return r.Ok();
}

void ButtonBug::Awake() { BugVis = Object().FindChild("Vis"); }

void ButtonBug::Start() { Idles = {"idle", "idle", "idle wing flap", "idle wing flap"}; }

Widget* ButtonBug::Self() const { return Object().GetComponent<Widget>(); }

void ButtonBug::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "OnClick") OnClick();
}

// Starts the clip from its beginning even if it is already the current one; Idle and the walk
// repeat clips this way.
void ButtonBug::Play(std::string_view name) {
    clip = std::string(name);
    clipTime = 0.0f;
    clipLength = BugClipLength(name);
}

// Clips do not loop: each counts as playing until its length has passed. The squash is the
// exception and counts for as long as it is the current clip.
bool ButtonBug::IsPlaying(std::string_view name) const {
    if (clip != name) return false;
    return name == "squash" || clipTime < clipLength;
}

// Replaces any flight under way, and the old one's callback is dropped with it. The duration is at
// least 0.01 so that Update never divides by zero.
void ButtonBug::Fly(glm::vec2 from, glm::vec2 to, float duration, float fadeTo, std::function<void()> done) {
    flight = Flight{true, from, to, std::max(duration, 0.01f), 0.0f, fadeTo, std::move(done)};
    if (Widget* w = Self()) w->position = from;
}

// Makes the bug ready for another visit, whatever state the last one ended in. The picture stays
// hidden until Update starts the fly-in, otherwise the bug would show at its resting place before
// flying there.
void ButtonBug::reset() {
    if (squished)
        if (GameObject* splat = mySplat.Get()) GetScene().Destroy(splat);
    mySplat = nullptr;
    if (GameObject* vis = BugVis.Get()) vis->SetActive(false);
    flew = walking = squished = false;
    walkCount = 0;
    state = BugState::FlyIn;
    flight = Flight{};
    exitStarted = gone = false;
    waitBeforeFlight = 0.0f;
    clip.clear();
    if (Widget* w = Self()) {
        w->position = InitialPos;
        w->alpha = 1.0f;
    }
}

void ButtonBug::landed() {
    // Only an arrival may turn into idling; a bug that has been told to leave keeps its exit
    // state.
    if (state == BugState::FlyIn) state = BugState::Idle;
}

// Ends both exits. The splat hangs under the parchment and not under the bug, so it can go on
// fading after the bug is switched off.
void ButtonBug::disappear() {
    gone = true;
    Object().SetActive(false);
    if (squished)
        if (GameObject* splat = mySplat.Get())
            if (SplatFade* fade = splat->GetComponent<SplatFade>()) fade->StartFade();
}

// Chooses what to do next once the current clip has run out. A walk needs permission from the
// caller, a lucky draw and a walk count not above TimesToWalk. The count rises when a walk begins,
// so with TimesToWalk 2 walks can start at counts 0, 1 and 2.
void ButtonBug::Idle(bool mayWalk) {
    if (IsPlaying("idle") || IsPlaying("idle wing flap") || IsPlaying("landing")) return;
    const float r = CosmeticRandom().Value();
    if (mayWalk && r <= WalkChance && walkCount <= TimesToWalk) {
        state = BugState::Walk;
        // Tells Update that this is a new walk, so it clears the timer and counts it.
        walking = false;
        if (!WalkSound.empty()) AudioManager::Play(WalkSound);
        return;
    }
    // Of the first three entries, so "idle" comes twice as often as the wing flap.
    Play(Idles.size() >= 3 ? Idles[size_t(CosmeticRandom().Range(0, 3))] : std::string("idle"));
}

void ButtonBug::HandleIdle() { Idle(true); }

// The state is handled first and the flight after it, so a flight begun in this frame already
// moves in this frame. The pose comes last and sees the result of both.
void ButtonBug::Update() {
    const float dt = GetScene().Time().DeltaTime();
    Widget* self = Self();
    switch (state) {
    case BugState::FlyIn:
        // The flag keeps the fly-in from being started again every frame; reset clears it.
        if (!flew) {
            flew = true;
            Play("landing");
            Fly(InitialPos + FlyInFrom, InitialPos, FlyInTime, 1.0f, [this] { landed(); });
            AudioManager::Play("twitterbug_wing_flap");
            if (GameObject* vis = BugVis.Get()) vis->SetActive(true);
        }
        break;
    case BugState::Idle:
        HandleIdle();
        break;
    case BugState::Walk:
        if (!walking) {
            walking = true;
            walkTimer = 0.0f;
            ++walkCount;
        }
        walkTimer += dt;
        if (walkTimer <= WalkTime) {
            // The walk clip lasts 0.4 seconds and is started again until WalkTime is over. The bug
            // then idles where it stopped.
            if (!IsPlaying("walk cycle")) Play("walk cycle");
            if (self) self->position.y += WalkSpeed * dt;
        } else {
            state = BugState::Idle;
        }
        break;
    case BugState::Fall:
        if (!exitStarted) {
            exitStarted = true;
            // Falls from wherever the bug is now, which may be halfway through its fly-in. The new
            // flight replaces that one, so landed is not called.
            const glm::vec2 at = self ? self->position : InitialPos;
            Fly(at, at + FallBy, FallTime, 0.0f, [this] { disappear(); });
        }
        break;
    case BugState::FlyOut:
        if (!exitStarted) {
            // The bug rests for TimeWaitBeforeFlight before it takes off. The goal is measured
            // from InitialPos, so it is the same however far the bug has walked.
            waitBeforeFlight += dt;
            if (waitBeforeFlight >= TimeWaitBeforeFlight) {
                exitStarted = true;
                Fly(self ? self->position : InitialPos, InitialPos + FlyOutTo, FlyOutTime, 1.0f,
                    [this] { disappear(); });
                AudioManager::Play("twitterbug_wing_flap");
                Play("idle wing flap");
            }
        }
        break;
    default:
        break;
    }
    if (flight.active) {
        flight.t += dt;
        const float k = std::clamp(flight.t / flight.duration, 0.0f, 1.0f);
        // Eases the movement in and out while the opacity changes evenly: a quarter of the way
        // through the time, k is 0.25 and the bug has covered about 0.16 of the distance.
        const float eased = k * k * (3.0f - 2.0f * k);
        if (self) {
            self->position = glm::mix(flight.from, flight.to, eased);
            self->alpha = glm::mix(1.0f, flight.fadeTo, k);
        }
        if (k >= 1.0f) {
            // The flight is closed and its callback moved out before the call, so the callback is
            // free to start another flight or reset the bug.
            flight.active = false;
            if (auto done = std::move(flight.done)) done();
        }
    }
    clipTime += dt;
    Pose();
}

// The model's pose for the clip playing: wings beat in flight and in the flap, the body
// bobs as it walks and lies flat once squashed.
void ButtonBug::Pose() {
    GameObject* vis = BugVis.Get();
    if (!vis) return;
    const float t = clipTime;
    float wing = 1.0f, bodyX = 1.0f, bodyY = 1.0f, bob = 0.0f;
    // Flight and landing take precedence over the idle flap, so a bug flying out with the "idle
    // wing flap" clip still beats at the faster rate. The wing scale swings between 0.35 and 1.
    if (flight.active || IsPlaying("landing")) wing = 0.35f + 0.65f * std::abs(std::sin(t * 38.0f));
    else if (IsPlaying("idle wing flap")) wing = 0.45f + 0.55f * std::abs(std::sin(t * 22.0f));
    if (IsPlaying("walk cycle")) bob = 2.0f * std::sin(t * 30.0f);
    if (clip == "squash") {
        // Stops at 1, so the bug stays flat after the clip: halfway, at 0.125 seconds, the body is
        // 1.225 wide and 0.65 high, and at the end 1.45 and 0.3.
        const float k = std::clamp(t / BugClipLength("squash"), 0.0f, 1.0f);
        bodyX = 1.0f + 0.45f * k;
        bodyY = 1.0f - 0.7f * k;
        wing = 1.0f + 0.3f * k;
    }
    if (Widget* body = WidgetOf(vis->FindChild("Body"))) body->scale = {bodyX, bodyY};
    if (Widget* head = WidgetOf(vis->FindChild("Head"))) head->scale = {bodyX, bodyY};
    for (const char* name : {"WingL", "WingR"})
        if (Widget* w = WidgetOf(vis->FindChild(name))) w->scale = {1.0f, wing};
    // Written every frame, so the sideways bob returns to 0 once the walk clip ends.
    if (Widget* v = WidgetOf(vis)) v->position.x = bob;
}

void ButtonBug::OnClick() {
    // A bug in flight, leaving or already squashed ignores clicks, so one visit gives at most one
    // splat.
    if (squished || (state != BugState::Idle && state != BugState::Walk)) return;
    squished = true;
    AudioManager::Play("twitterbug_splat");
    Play("squash");
    state = BugState::Squish;
    LeaveSplat();
    AfterSquash();
}

// What lies behind the bug: the first "parchment" beside it or one of its parents whose
// rectangle holds the bug's middle.
void ButtonBug::LeaveSplat() {
    const Widget* self = Self();
    // Without a rectangle on screen there is no place to put a splat; the bug is still squashed
    // and simply leaves none.
    if (!self || !self->placement.shown) return;
    const glm::vec2 at = self->placement.rect.Centre();
    GameObject* parchment = nullptr;
    for (GameObject* level = Object().Parent(); level && !parchment; level = level->Parent())
        for (GameObject* child : level->Children())
            if (child->Name() == "parchment" && child->ActiveInHierarchy())
                if (const Widget* w = WidgetOf(child); w && w->placement.shown && w->placement.rect.Contains(at)) {
                    parchment = child;
                    break;
                }
    TemplateLibrary* templates = GetScene().Templates();
    if (!parchment || !templates) return;
    std::string error;
    GameObject* splat = templates->Instantiate(GetScene(), SplatPrefab, parchment, &error);
    if (!splat) return;
    mySplat = splat;
    const Widget* paper = WidgetOf(parchment);
    // Rectangles are in pixels and positions in interface units. A bug 60 pixels right of the
    // parchment's centre at 2 pixels a unit sits at 30; on a parchment 300 wide, clip is then
    // given 0.1. The lower bound avoids dividing by zero.
    const float unit = std::max(paper->placement.unitPixels, 1e-4f);
    const glm::vec2 local = (at - paper->placement.rect.Centre()) / unit;
    if (Widget* w = WidgetOf(splat)) {
        // Anchored to the parchment's middle because the position was measured from there.
        w->anchorMin = w->anchorMax = glm::vec2(0.5f);
        w->position = local;
    }
    const float width = std::max(paper->size.x, 1.0f);
    if (SplatFade* fade = splat->GetComponent<SplatFade>()) fade->clip(local.x / width);
}

void TwitterBug::AfterSquash() {
    // Waits 0.2 seconds so that most of the 0.25-second squash is seen first. The manager is
    // looked up when the task runs, not when the bug is clicked.
    GetScene().Tasks().Invoke(this, 0.2, [] {
        if (SocialManager* social = SocialManager::SharedInstance) social->StartTweet();
    });
}

void FacebookBug::AfterSquash() {
    GetScene().Tasks().Invoke(this, 0.2, [] {});
}

bool SlaveButtonBug::Configure(const nlohmann::json& f, std::string* error) {
    // The common bug fields are read first, and if they fail the master's path is not read at all.
    if (!ButtonBug::Configure(f, error)) return false;
    FieldReader r(f, error);
    r.String("MasterBug", masterPath, "an object path");
    return r.Ok();
}

void SlaveButtonBug::Awake() {
    // The base must run too: it finds the picture that Update and Pose work on.
    ButtonBug::Awake();
    if (!masterPath.empty())
        if (GameObject* o = GetScene().FindAny(masterPath)) MasterBug = o->GetComponent<ButtonBug>();
}

// May walk only while it has walked fewer times than its master, so it follows and does not lead:
// with the master at 2 and itself at 1 it may go, at 2 each it waits. Without a master it stays
// where it landed.
void SlaveButtonBug::HandleIdle() {
    const ButtonBug* master = MasterBug.Get();
    Idle(master && walkCount < master->walkCount);
}

bool SocialLink::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("Network", Network, "a network name");
    return r.Ok();
}

void SocialLink::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "OnClick") return;
    AudioManager::Play("general_button_tap");
    // Any network name other than "Facebook" leads to the account address.
    const std::string& address = Network == "Facebook" ? WebAddresses::SocialPage : WebAddresses::SocialAccount;
    // Text that is not a web address is never handed to the platform; the click then only makes
    // its sound.
    if (!IsWebAddress(address)) return;
    if (Platform* platform = GetScene().Services().platform) platform->OpenAddress(address);
}

}  // namespace brv

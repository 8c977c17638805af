/*
 * Steps a tween through its cycles and writes the eased value to the object. Play takes the base
 * value and lets CaptureBase build the waypoints; Advance then moves the clock, counts cycles and
 * hands over to ApplyAt, which eases the time, samples the path through ValueAt and writes through
 * WriteValue. Nothing is written until a base exists. ValueAfter repeats the arithmetic of Advance
 * on copies, so the two must change together.
 */
#include "engine/tween/Tween.h"

#include "core/Log.h"
#include "core/Rotation.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"

#include <algorithm>
#include <cmath>

namespace brv {
namespace {
// Zero-length tweens still take a step, so they end on the next frame instead of dividing by 0.
constexpr float kMinSpan = 1e-4f;
// A runaway loop (a tiny duration on a long frame) stops calling back after this many cycles.
constexpr int kMaxCyclesPerStep = 1000;

float Span(float duration) { return std::max(duration, kMinSpan); }

// The value that changes nothing once combined with the base: scale and colour multiply, so 1;
// position and rotation add or turn, so 0.
glm::vec4 Identity(TweenProperty property) {
    return (property == TweenProperty::Scale || property == TweenProperty::Color) ? glm::vec4(1.0f) : glm::vec4(0.0f);
}
}  // namespace

// The mesh wins when an object has both. The lookup runs on each use, so callers must handle null.
glm::vec4* Tween::ColorTarget() const {
    if (auto* mesh = Object().GetComponent<MeshRenderer>()) return &mesh->material.color;
    if (auto* sprite = Object().GetComponent<ScreenSprite>()) return &sprite->color;
    return nullptr;
}

glm::vec4 Tween::CurrentValue() const {
    const Transform& t = GetTransform();
    switch (property) {
        case TweenProperty::Position: return glm::vec4(t.LocalPosition(), 0.0f);
        case TweenProperty::Rotation: return glm::vec4(t.LocalEulerAngles(), 0.0f);
        case TweenProperty::Scale: return glm::vec4(t.LocalScale(), 0.0f);
        case TweenProperty::Color: {
            const glm::vec4* c = ColorTarget();
            return c ? *c : glm::vec4(1.0f);
        }
    }
    return glm::vec4(0.0f);
}

// Leaves at least two points behind, which ValueAt relies on to have a leg to sample.
void Tween::CaptureBase() {
    baseValue = CurrentValue();
    baseRotation = GetTransform().LocalRotation();
    hasBase = true;
    if (property == TweenProperty::Color && !ColorTarget() && !warnedNoColor) {
        warnedNoColor = true;
        Log::Warning("tween '" + name + "' on " + Object().Name() + ": no MeshRenderer or ScreenSprite to colour");
    }

    points.clear();
    if (relative) {
        points.push_back(from.value_or(Identity(property)));
    } else if (from) {
        points.push_back(*from);
    } else {
        // For example 350 with a first target of 10 becomes 10 + remainder(340, 360) = -10, a turn
        // of 20 degrees instead of 340.
        glm::vec4 start = baseValue;
        // The object's angles come back in [0, 360): take the turn nearest the first target.
        if (property == TweenProperty::Rotation && !path.empty())
            for (int i = 0; i < 3; ++i) start[i] = path[0][i] + std::remainder(start[i] - path[0][i], 360.0f);
        points.push_back(start);
    }
    points.insert(points.end(), path.begin(), path.end());
    // An empty path holds the start value for the whole duration.
    if (points.size() < 2) points.push_back(points.front());
}

// With three points, f = 0.5 gives s = 1 and lands on points[1]. Only the leg index is clamped: f
// = 1.1 gives s = 2.2 on leg 1, a weight of 1.2, past the last point.
glm::vec4 Tween::ValueAt(float f) const {
    const int legs = int(points.size()) - 1;
    const float s = f * float(legs);
    const int i = std::clamp(int(std::floor(s)), 0, legs - 1);
    return glm::mix(points[size_t(i)], points[size_t(i) + 1], s - float(i));  // overshoots past the ends
}

void Tween::WriteValue(glm::vec4 v) {
    Transform& t = GetTransform();
    const glm::vec3 xyz(v);
    switch (property) {
        case TweenProperty::Position:
            t.SetLocalPosition(relative ? glm::vec3(baseValue) + xyz : xyz);
            break;
        case TweenProperty::Rotation:
            // The base stands on the left, so the turn is about the object's own axes.
            t.SetLocalRotation(relative ? baseRotation * QuatFromEuler(xyz) : QuatFromEuler(xyz));
            break;
        case TweenProperty::Scale:
            t.SetLocalScale(relative ? glm::vec3(baseValue) * xyz : xyz);
            break;
        case TweenProperty::Color:
            if (glm::vec4* c = ColorTarget()) *c = relative ? baseValue * v : v;
            break;
    }
}

void Tween::ApplyAt(float cycleFraction, bool forwardCycle) {
    if (!hasBase) return;
    // Time is mirrored before easing, so a backward cycle retraces the forward one exactly.
    const float t = forwardCycle ? cycleFraction : 1.0f - cycleFraction;
    WriteValue(ValueAt(ApplyEase(ease, t, &curve)));
}

void Tween::ApplyNow() { ApplyAt(Progress(), forward); }

float Tween::Progress() const { return std::clamp(elapsed / Span(duration), 0.0f, 1.0f); }

void Tween::Play() {
    touched = true;
    // Rewound (Reset) or still running: keep the start value, so replays don't creep.
    const bool keepBase = hasBase && (playing || (elapsed == 0.0f && loopsDone == 0));
    // A finished or halfway stopped tween takes a new base here. The points are rebuilt only with
    // it, so a changed path waits for a new base too.
    if (!keepBase) CaptureBase();
    ++run;
    elapsed = 0.0f;
    delayLeft = delay;
    loopsDone = 0;
    forward = true;
    playing = true;
    paused = false;
    // Shows the start value at once, even while a delay is still to run.
    ApplyNow();
}

void Tween::Pause() {
    if (playing) paused = true;
}

void Tween::Resume() { paused = false; }

void Tween::Stop() {
    touched = true;
    playing = false;
    paused = false;
}

// Leaves playing and paused alone. Bumping `run` makes an Advance that called this from onLoop
// give up the rest of its step.
void Tween::Reset() {
    ++run;
    elapsed = 0.0f;
    delayLeft = delay;
    loopsDone = 0;
    forward = true;
    ApplyNow();
}

TweenState Tween::CaptureState() const { return {elapsed, delayLeft, loopsDone, forward, playing, paused}; }

void Tween::RestoreState(const TweenState& s) {
    touched = true;
    if (!hasBase) CaptureBase();
    ++run;
    elapsed = std::max(0.0f, s.elapsed);
    delayLeft = std::max(0.0f, s.delayLeft);
    loopsDone = std::max(0, s.loopsDone);
    forward = s.forward;
    playing = s.playing;
    paused = s.playing && s.paused;
    // A state that is idle at the very start is not written, so the object stays where it is.
    if (playing || elapsed > 0.0f || loopsDone > 0) ApplyNow();
}

void Tween::Advance(float seconds) {
    // The negated test also turns away NaN.
    if (!playing || paused || !(seconds > 0.0f)) return;
    if (delayLeft > 0.0f) {
        if (seconds < delayLeft) {
            delayLeft -= seconds;
            return;
        }
        // Time beyond the delay goes into the first cycle: a delay of 0.1 and a step of 0.25 leave
        // 0.15.
        seconds -= delayLeft;
        delayLeft = 0.0f;
    }
    const float span = Span(duration);
    const uint32_t thisRun = run;
    elapsed += seconds;
    // A hair of tolerance, so 0.1 + 0.1 + ... reaches 1.0 on the tenth step.
    for (int cycles = 0; elapsed + span * 1e-5f >= span; ++cycles) {
        ++loopsDone;
        // With loops = 0 the first cycle end makes loopsDone 1 and completes; with 2 it is the
        // third; -1 never gets here.
        if (loops >= 0 && loopsDone > loops) {
            elapsed = span;
            playing = false;
            paused = false;
            // The last value is written before the callback, which may play the tween again;
            // returning after it keeps this step from touching the new run.
            ApplyNow();
            if (onComplete) onComplete();
            return;
        }
        // The tolerance can let in a value slightly below the span, which would go negative.
        elapsed = std::max(0.0f, elapsed - span);
        if (loopType == TweenLoop::PingPong) forward = !forward;
        if (onLoop) {
            onLoop();
            if (run != thisRun) return;  // the callback restarted it
            // Stopped or paused by the callback: the place reached is still written below.
            if (!playing || paused) break;
        }
        if (cycles + 1 >= kMaxCyclesPerStep) {
            elapsed = std::fmod(elapsed, span);
            break;
        }
    }
    ApplyNow();
}

std::optional<glm::vec4> Tween::ValueAfter(float seconds) const {
    if (!hasBase || points.empty()) return std::nullopt;
    float e = elapsed;
    int done = loopsDone;
    bool fwd = forward;
    const float span = Span(duration);
    if (playing && seconds > 0.0f) {
        // Asking for 0.3 seconds with 0.5 of delay left gives 0, the value as it stands.
        seconds = std::max(0.0f, seconds - delayLeft);
        e += seconds;
        for (int cycles = 0; e + span * 1e-5f >= span; ++cycles) {
            ++done;
            if (loops >= 0 && done > loops) {
                e = span;
                break;
            }
            e = std::max(0.0f, e - span);
            if (loopType == TweenLoop::PingPong) fwd = !fwd;
            if (cycles + 1 >= kMaxCyclesPerStep) {
                e = std::fmod(e, span);
                break;
            }
        }
    }
    const float f = std::clamp(e / span, 0.0f, 1.0f);
    const glm::vec4 v = ValueAt(ApplyEase(ease, fwd ? f : 1.0f - f, &curve));
    if (!relative) return v;
    switch (property) {
        case TweenProperty::Position: return glm::vec4(glm::vec3(baseValue) + glm::vec3(v), 0.0f);
        case TweenProperty::Scale: return glm::vec4(glm::vec3(baseValue) * glm::vec3(v), 0.0f);
        case TweenProperty::Color: return baseValue * v;
        case TweenProperty::Rotation: break;
    }
    return v;  // a relative turn: about the object's own axes, from where it started
}

void Tween::Start() {
    if (playOnStart && !touched) Play();
}

void Tween::FixedUpdate() {
    // realTime has no effect on a tween stepped here.
    if (physicsStep) Advance(GetScene().Time().DeltaTime());
}

void Tween::Update() {
    if (physicsStep) return;
    const GameTime& time = GetScene().Time();
    Advance(realTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

void Tween::OnSpawned() {
    if (!playOnSpawn) return;
    // The pool places position and rotation again; scale and colour are put back by hand.
    if (hasBase && property == TweenProperty::Scale) GetTransform().SetLocalScale(glm::vec3(baseValue));
    if (hasBase && property == TweenProperty::Color)
        if (glm::vec4* c = ColorTarget()) *c = baseValue;
    // Clearing both flags makes Play take a new base at the new place. Scale and colour had to be
    // put back first, or the last run's end value would become the base.
    playing = false;
    hasBase = false;
    Play();
}

// The base is kept, since OnSpawned restores scale and colour from it.
void Tween::OnDespawned() { Stop(); }

}  // namespace brv

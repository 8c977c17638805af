/*
 * Moves one property of the widget on the same object from a start to an end value. Color, Scale
 * and Position find or add the tween for their property, set it up and call Play; a configured
 * tween can be played by Start instead. Play fixes the start value, then Update feeds frame time
 * to Advance, which writes the eased value and, at the end, stops and notifies. Values travel as a
 * vec4, of which pairs use x and y.
 */
#include "engine/ui/UiTween.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/Widget.h"

namespace brv {

UiTween& UiTween::For(Widget& w, Property property) {
    // Reusing the live tween of this property keeps two of them from writing the same field each
    // frame. A reused tween keeps its earlier delay, ease and realTime, which the callers do not
    // reset.
    for (const auto& c : w.Object().Components())
        if (auto* t = dynamic_cast<UiTween*>(c.get()); t && !t->IsRetired() && t->property == property) return *t;
    UiTween* t = w.Object().AddComponent<UiTween>();
    t->property = property;
    return *t;
}

UiTween& UiTween::Color(Widget& w, glm::vec4 to, float seconds, std::function<void()> done) {
    UiTween& t = For(w, Property::Color);
    // With no `from`, Play begins at the widget's current value, so replacing a tween midway makes
    // no jump.
    t.from.reset();
    t.to = to;
    t.duration = seconds;
    t.onComplete = std::move(done);
    t.Play();
    return t;
}

UiTween& UiTween::Scale(Widget& w, glm::vec2 to, float seconds, std::function<void()> done) {
    UiTween& t = For(w, Property::Scale);
    t.from.reset();
    t.to = glm::vec4(to, 0.0f, 0.0f);
    t.duration = seconds;
    t.onComplete = std::move(done);
    t.Play();
    return t;
}

UiTween& UiTween::Position(Widget& w, glm::vec2 to, float seconds, std::function<void()> done) {
    UiTween& t = For(w, Property::Position);
    t.from.reset();
    t.to = glm::vec4(to, 0.0f, 0.0f);
    t.duration = seconds;
    t.onComplete = std::move(done);
    t.Play();
    return t;
}

glm::vec4 UiTween::Read(const Widget& w) const {
    switch (property) {
        case Property::Color: return w.color;
        case Property::Scale: return glm::vec4(w.scale, 0.0f, 0.0f);
        case Property::Position: return glm::vec4(w.position, 0.0f, 0.0f);
    }
    return {};
}

void UiTween::Write(Widget& w, glm::vec4 v) const {
    switch (property) {
        case Property::Color: w.color = v; break;
        case Property::Scale: w.scale = glm::vec2(v); break;
        case Property::Position: w.position = glm::vec2(v); break;
    }
}

void UiTween::Play() {
    Widget* w = Object().GetComponent<Widget>();
    if (!w) return;
    start = from ? *from : Read(*w);
    // The delay is counted as negative time: a delay of 0.5 starts at -0.5, and the movement
    // begins at 0.
    elapsed = -delay;
    playing = true;
    // Written at once, so the widget holds the start value during the delay.
    Write(*w, start);
    // With nothing to wait for, the tween finishes inside this call, and its callback runs before
    // Play returns.
    if (duration <= 0.0f && delay <= 0.0f) Advance(0.0f);
}

void UiTween::Advance(float seconds) {
    if (!playing) return;
    Widget* w = Object().GetComponent<Widget>();
    if (!w) return;
    elapsed += seconds;
    if (elapsed < 0.0f) return;
    // Time beyond the delay counts: -0.1 plus a frame of 0.3, with duration 0.4, gives 0.5. The
    // cap at 1 lands a long frame on the end, and a duration of 0 jumps there.
    const float f = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
    Write(*w, start + (to - start) * ApplyEase(ease, f));
    if (f < 1.0f) return;
    playing = false;
    // The callback may start another tween here; keep ours finished before it runs.
    auto done = onComplete;
    // A receiver may replay this very tween with a new onComplete; the copy `done` still belongs
    // to the run that ended.
    Object().SendMessage("OnTweenFinished");
    if (done) done();
}

void UiTween::Start() {
    // A tween that code has already set going is not restarted.
    if (playOnStart && !playing) Play();
}

void UiTween::Update() {
    const GameTime& time = GetScene().Time();
    Advance(realTime ? time.UnscaledDeltaTime() : time.DeltaTime());
}

bool UiTween::Configure(const nlohmann::json& fields, std::string* error) {
    FieldReader r(fields, error);
    // Read before the values, because the property decides how they are parsed. The index is cast
    // back, so the names must follow the order of Property.
    int p = int(property);
    ReadChoice(r, "property", p, {"color", "scale", "position"});
    property = Property(p);
    // Scales and positions are pairs; colours three or four numbers.
    auto value = [&](const char* key, glm::vec4& out) {
        if (property == Property::Color) return ReadColor(r, key, out);
        glm::vec2 v(out);
        ReadVec2(r, key, v);
        out = glm::vec4(v, 0.0f, 0.0f);
    };
    // When the field is absent `from` is left alone; unset, it makes Play start from the current
    // value.
    if (r.Find("from")) {
        glm::vec4 v{0.0f};
        value("from", v);
        from = v;
    }
    value("to", to);
    r.Float("duration", duration);
    r.Float("delay", delay);
    std::string easeName;
    r.String("ease", easeName, "an ease name such as \"outQuad\"");
    // Still empty means no ease was given, and the present one stays.
    if (!easeName.empty()) {
        if (auto e = EaseFromName(easeName)) ease = *e;
        else r.Fail("ease", "an ease name such as \"outQuad\"");
    }
    r.Bool("realTime", realTime);
    r.Bool("playOnStart", playOnStart);
    r.Require(duration >= 0.0f && delay >= 0.0f, "duration and delay must not be negative");
    // Bad values end the read here, before unknown field names are looked for.
    if (!r.Ok()) return false;
    return OnlyKnownFields(fields, {"property", "from", "to", "duration", "delay", "ease", "realTime", "playOnStart"},
                           error);
}

}  // namespace brv

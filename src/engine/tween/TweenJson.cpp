// Tween fields of the scene data:
//   {"type": "Tween", "name": "swing", "property": "rotation", "from": [0, 0, -60], "to": [0, 0, 60],
//    "duration": 1.2, "delay": 0, "ease": "inOutSine", "loops": -1, "loopType": "pingPong",
//    "relative": false, "playOnStart": true, "playOnSpawn": false, "realTime": false}
// "path": [[...], [...]] in place of "to" visits several targets; "ease": "curve" reads
// "curve": [[t, v], [t, v, inSlope, outSlope], ...] over t in 0..1.
#include "engine/tween/Tween.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace brv {
namespace {
// Always returns false, so a reader can store its message and give up in one return statement; a
// null error just drops the text.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

bool ReadFinite(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // The limit sits just under the largest float, so the cast below cannot overflow to infinity:
    // 1e39 is finite as a double but is refused here.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
    out = float(d);
    return true;
}

// Three numbers, or for colours three or four (alpha 1 when left out).
bool ReadValue(const nlohmann::json& j, TweenProperty property, glm::vec4& out) {
    const bool color = property == TweenProperty::Color;
    if (!j.is_array() || !(j.size() == 3 || (color && j.size() == 4))) return false;
    // Filled as a local copy, so out keeps its old value when, say, the third number turns out to
    // be a string.
    glm::vec4 v(color ? 1.0f : 0.0f);
    for (size_t i = 0; i < j.size(); ++i)
        if (!ReadFinite(j[i], v[int(i)])) return false;
    out = v;
    return true;
}

std::string ValueShape(TweenProperty property) {
    return property == TweenProperty::Color ? "3 or 4 numbers (r, g, b[, a])"
                                            : "3 numbers for " + std::string(EnumName(property));
}

bool ReadBool(const nlohmann::json& f, const char* key, bool& out, std::string* error) {
    auto it = f.find(key);
    // A missing key counts as success and leaves out alone, so the caller's preloaded value, the
    // tween's current setting, carries through.
    if (it == f.end()) return true;
    if (!it->is_boolean()) return Fail(error, std::string("\"") + key + "\" must be true or false");
    out = it->get<bool>();
    return true;
}

bool ReadSeconds(const nlohmann::json& f, const char* key, float& out, std::string* error) {
    auto it = f.find(key);
    if (it == f.end()) return true;
    float v = 0.0f;
    if (!ReadFinite(*it, v) || v < 0.0f)
        return Fail(error, std::string("\"") + key + "\" must be a number of seconds, 0 or more");
    out = v;
    return true;
}

bool ReadCurve(const nlohmann::json& j, AuthoredCurve& out, std::string* error) {
    if (!j.is_array() || j.empty()) return Fail(error, "\"curve\" must be a non-empty list of [t, v] keys");
    std::vector<CurveKey> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& k = j[i];
        const std::string where = "\"curve\"[" + std::to_string(i) + "]";
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            return Fail(error, where + " is not [t, v] or [t, v, inSlope, outSlope]");
        // Slopes left out of a two-number key stay 0.
        float n[4] = {0, 0, 0, 0};
        for (size_t c = 0; c < k.size(); ++c)
            if (!ReadFinite(k[c], n[c])) return Fail(error, where + " holds something other than a finite number");
        // Keys must come sorted by time, but equal times pass: 0, 0.5, 0.5 is accepted and 0.5,
        // 0.4 is refused.
        if (!keys.empty() && n[0] < keys.back().time) return Fail(error, where + " goes back in time");
        keys.emplace_back(n[0], n[1], n[2], n[3]);
    }
    out = AuthoredCurve(std::move(keys));
    return true;
}

// Configure refuses a key that is not listed here, so a new field needs an entry as well as its
// reading code. "type" and "comment" are accepted but not read in Configure.
const char* const kFields[] = {"type",  "comment", "name",     "property", "from",     "to",
                               "path",  "duration", "delay",   "ease",     "curve",    "loops",
                               "loopType", "relative", "playOnStart", "playOnSpawn", "realTime"};
}  // namespace

// Works as an update: an optional key that is absent keeps the tween's present value, because the
// locals start from the members. The target is the exception and has to come with each call, since
// newPath starts empty.
bool Tween::Configure(const nlohmann::json& f, std::string* error) {
    if (!f.is_object()) return Fail(error, "tween fields must be an object");
    for (const auto& [key, value] : f.items()) {
        bool known = false;
        for (const char* k : kFields) known = known || key == k;
        if (!known) return Fail(error, "unknown field '" + key + "'");
    }

    // Everything is read into copies first, so a refusal leaves the tween as it was.
    std::string newName = name;
    if (auto it = f.find("name"); it != f.end()) {
        if (!it->is_string()) return Fail(error, "\"name\" must be a string");
        newName = it->get<std::string>();
    }
    // The property comes before the values because it decides their shape: "to": [1, 1, 1, 0.5] is
    // valid for color and refused for scale.
    TweenProperty newProperty = property;
    if (auto it = f.find("property"); it != f.end()) {
        const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
        // A value of another type is dumped into text for the message and parses to nullopt, so 5
        // is reported as unknown property '5'.
        auto parsed = it->is_string() ? EnumFromName<TweenProperty>(text == "colour" ? "color" : text) : std::nullopt;
        if (!parsed) return Fail(error, "unknown property '" + text + "' (position, rotation, scale or color)");
        newProperty = *parsed;
    }

    std::optional<glm::vec4> newFrom = from;
    if (auto it = f.find("from"); it != f.end()) {
        glm::vec4 v;
        if (!ReadValue(*it, newProperty, v)) return Fail(error, "\"from\" must be " + ValueShape(newProperty));
        newFrom = v;
    }
    std::vector<glm::vec4> newPath;
    const bool hasTo = f.contains("to"), hasPath = f.contains("path");
    if (hasTo && hasPath) return Fail(error, "give \"to\" or \"path\", not both");
    if (!hasTo && !hasPath) return Fail(error, "needs \"to\" or \"path\"");
    if (hasTo) {
        glm::vec4 v;
        // Indexing a const json object requires the key to exist, which hasTo guarantees.
        if (!ReadValue(f["to"], newProperty, v)) return Fail(error, "\"to\" must be " + ValueShape(newProperty));
        // A single target is stored as a path of one, so both spellings end in the same member.
        newPath = {v};
    } else if (hasPath) {
        const nlohmann::json& list = f["path"];
        if (!list.is_array() || list.empty()) return Fail(error, "\"path\" must be a non-empty list of values");
        for (size_t i = 0; i < list.size(); ++i) {
            glm::vec4 v;
            if (!ReadValue(list[i], newProperty, v))
                return Fail(error, "\"path\"[" + std::to_string(i) + "] must be " + ValueShape(newProperty));
            newPath.push_back(v);
        }
    }

    float newDuration = duration, newDelay = delay;
    // The || stops at the first failure, so error holds the message of the first bad field.
    if (!ReadSeconds(f, "duration", newDuration, error) || !ReadSeconds(f, "delay", newDelay, error)) return false;

    Ease newEase = ease;
    if (auto it = f.find("ease"); it != f.end()) {
        const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
        auto parsed = it->is_string() ? EaseFromName(text) : std::nullopt;
        if (!parsed) return Fail(error, "unknown ease '" + text + "'");
        newEase = *parsed;
    }
    AuthoredCurve newCurve = curve;
    if (auto it = f.find("curve"); it != f.end()) {
        if (!ReadCurve(*it, newCurve, error)) return false;
        // Giving a curve without an ease selects Ease::Curve by itself; together with another ease
        // it is refused rather than ignored.
        if (!f.contains("ease")) newEase = Ease::Curve;
        else if (newEase != Ease::Curve) return Fail(error, "\"curve\" is only read with \"ease\": \"curve\"");
    }
    // newCurve may be the one already stored, so "ease": "curve" alone is accepted on a tween that
    // has a curve from an earlier call.
    if (newEase == Ease::Curve && newCurve.Empty()) return Fail(error, "ease \"curve\" needs \"curve\": [[t, v], ...]");

    int newLoops = loops;
    if (auto it = f.find("loops"); it != f.end()) {
        float v = 0.0f;
        // Read as a float, then checked: 2.5 fails the floor test and -2 the range, and the upper
        // bound keeps the cast to int within range.
        if (!ReadFinite(*it, v) || v != std::floor(v) || v < -1.0f || v > 1.0e9f)
            return Fail(error, "\"loops\" must be a whole number: 0 once, n more times, -1 forever");
        newLoops = int(v);
    }
    TweenLoop newLoopType = loopType;
    if (auto it = f.find("loopType"); it != f.end()) {
        const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
        auto parsed = it->is_string() ? EnumFromName<TweenLoop>(text) : std::nullopt;
        if (!parsed) return Fail(error, "unknown loopType '" + text + "' (restart or pingPong)");
        newLoopType = *parsed;
    }
    bool newRelative = relative, newPlayOnStart = playOnStart, newPlayOnSpawn = playOnSpawn, newRealTime = realTime;
    if (!ReadBool(f, "relative", newRelative, error) || !ReadBool(f, "playOnStart", newPlayOnStart, error) ||
        !ReadBool(f, "playOnSpawn", newPlayOnSpawn, error) || !ReadBool(f, "realTime", newRealTime, error))
        return false;

    // No check follows from here on, so the assignments take effect together or, after an earlier
    // return, not at all.
    name = std::move(newName);
    property = newProperty;
    from = newFrom;
    path = std::move(newPath);
    duration = newDuration;
    delay = newDelay;
    ease = newEase;
    curve = std::move(newCurve);
    loops = newLoops;
    loopType = newLoopType;
    relative = newRelative;
    playOnStart = newPlayOnStart;
    playOnSpawn = newPlayOnSpawn;
    realTime = newRealTime;
    return true;
}

}  // namespace brv

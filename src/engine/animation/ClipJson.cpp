/*
 * Turns a JSON object into an animation clip, or into nothing plus a message saying which field is
 * wrong. ClipFromJson checks the fields in turn and stops at the first problem; ReadChannel
 * handles one channel and returns its complaint as text, to which the caller adds the clip name
 * and channel index. Each value's type is checked before it is read, because the JSON library
 * throws when, say, a string is read as a number.
 */
#include "engine/animation/ClipJson.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace brv {
namespace {

// Finite and within float range, so the narrowing to float stays defined.
bool IsFiniteNumber(const nlohmann::json& value) {
    // The comparison is made in double, so 1e39 is refused here instead of overflowing a float,
    // whose limit is about 3.4e38. NaN fails as well, since comparing with it is false.
    return value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}

// Lets a caller report and return in one statement; a null error pointer just drops the message.
std::optional<AnimationClip> Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

// Reads one channel; returns an empty string on success, else the problem.
std::string ReadChannel(const nlohmann::json& data, ClipChannel& out) {
    if (!data.is_object()) return "is not an object";
    auto bone = data.find("bone");
    if (bone == data.end() || !bone->is_string() || bone->get_ref<const std::string&>().empty())
        return "needs a non-empty string \"bone\"";
    out.bone = bone->get<std::string>();

    auto property = data.find("property");
    if (property == data.end() || !property->is_string()) return "needs a string \"property\"";
    const std::optional<ClipProperty> parsed = ParseProperty(property->get_ref<const std::string&>());
    if (!parsed) return "has unknown property \"" + property->get<std::string>() + "\"";
    out.property = *parsed;

    auto keys = data.find("keys");
    if (keys == data.end() || !keys->is_array() || keys->empty()) return "needs a non-empty array \"keys\"";
    std::vector<CurveKey> curveKeys;
    curveKeys.reserve(keys->size());
    for (size_t i = 0; i < keys->size(); ++i) {
        // The position goes into the message, so a bad third key is reported as "keys[2]".
        const nlohmann::json& key = (*keys)[i];
        const std::string where = "keys[" + std::to_string(i) + "]";
        if (!key.is_array() || (key.size() != 2 && key.size() != 4))
            return where + " is not [t, v] or [t, v, inSlope, outSlope]";
        for (const nlohmann::json& number : key) {
            if (!IsFiniteNumber(number)) return where + " holds something other than a finite number";
        }
        // A two-number key keeps the slopes the CurveKey constructor sets; only the four-number
        // form overrides them.
        CurveKey k(key[0].get<float>(), key[1].get<float>());
        if (key.size() == 4) {
            k.inSlope = key[2].get<float>();
            k.outSlope = key[3].get<float>();
        }
        // Equal times pass, so two keys may share a moment; only a step backwards is refused.
        if (!curveKeys.empty() && k.time < curveKeys.back().time) return where + " goes back in time";
        curveKeys.push_back(k);
    }
    out.curve = AuthoredCurve(std::move(curveKeys));
    return {};
}

}  // namespace

std::optional<AnimationClip> ClipFromJson(const nlohmann::json& data, std::string* error) {
    if (!data.is_object()) return Fail(error, "clip: not a JSON object");
    AnimationClip clip;

    auto name = data.find("name");
    if (name == data.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        return Fail(error, "clip: needs a non-empty string \"name\"");
    clip.name = name->get<std::string>();
    // Built only once the name is known; the failures above can say no more than "clip:".
    const std::string where = "clip '" + clip.name + "': ";

    auto wrap = data.find("wrap");
    // A missing wrap leaves the clip's default mode, while a present but unknown one is an error.
    if (wrap != data.end()) {
        if (!wrap->is_string()) return Fail(error, where + "\"wrap\" is not a string");
        const std::optional<WrapMode> mode = ParseWrapMode(wrap->get_ref<const std::string&>());
        if (!mode) return Fail(error, where + "unknown wrap \"" + wrap->get<std::string>() + "\"");
        clip.wrap = *mode;
    }

    auto channels = data.find("channels");
    if (channels == data.end() || !channels->is_array()) return Fail(error, where + "needs an array \"channels\"");
    // Starts at 0, so a clip with no channels and no length gets length 0.
    float lastKeyTime = 0.0f;
    for (size_t i = 0; i < channels->size(); ++i) {
        ClipChannel channel;
        const std::string problem = ReadChannel((*channels)[i], channel);
        const std::string at = where + "channels[" + std::to_string(i) + "] ";
        if (!problem.empty()) return Fail(error, at + problem);
        // Checked before the channel is added, so it can only match an earlier one.
        if (clip.FindChannel(channel.bone, channel.property))
            return Fail(error, at + "repeats " + channel.bone + " " + std::string(PropertyName(channel.property)));
        lastKeyTime = std::max(lastKeyTime, channel.curve.EndTime());
        clip.channels.push_back(std::move(channel));
    }

    auto length = data.find("length");
    if (length != data.end()) {
        if (!IsFiniteNumber(*length) || length->get<double>() < 0.0)
            return Fail(error, where + "\"length\" is not a finite number >= 0");
        clip.length = length->get<float>();
    } else {
        // Channels ending at 0.3 and 0.6 give a length of 0.6.
        clip.length = lastKeyTime;
    }

    if (auto events = data.find("events"); events != data.end()) {
        if (!events->is_array()) return Fail(error, where + "\"events\" is not an array");
        for (size_t i = 0; i < events->size(); ++i) {
            const nlohmann::json& e = (*events)[i];
            const std::string at = where + "events[" + std::to_string(i) + "] ";
            if (!e.is_object()) return Fail(error, at + "is not an object");
            auto time = e.find("time");
            if (time == e.end() || !IsFiniteNumber(*time) || time->get<double>() < 0.0)
                return Fail(error, at + "needs a finite \"time\" >= 0");
            auto function = e.find("function");
            if (function == e.end() || !function->is_string() || function->get_ref<const std::string&>().empty())
                return Fail(error, at + "needs a non-empty string \"function\"");
            // Events are stored in file order here, since the data may list them in any order; the
            // sort below puts them right.
            clip.events.push_back({time->get<float>(), function->get<std::string>()});
        }
        // Stable, so events sharing a time stay in the order the file lists them.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    return clip;
}

}  // namespace brv

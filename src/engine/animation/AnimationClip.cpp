/*
 * Converts between clip enums and their text names, looks up a clip's channels, and folds a
 * playing time onto a clip's curves. The property functions and the name table share one
 * numbering, three axes each for position, rotation and scale, so that layout must stay the same
 * in all of them. Parsing gives an empty optional for unknown text instead of a default. The time
 * folding keeps no state: the caller holds the running time and passes it in for each evaluation.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace brv {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The casts matter because std::tolower is undefined for negative values, which a plain char
    // can hold.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Indexed by the numeric value of ClipProperty, so the order here must match the enum.
constexpr std::string_view kPropertyNames[kClipPropertyCount] = {
    "position.x", "position.y", "position.z", "rotation.x", "rotation.y",
    "rotation.z", "scale.x",    "scale.y",    "scale.z",
};

}  // namespace

ClipProperty PositionProperty(Axis axis) { return static_cast<ClipProperty>(static_cast<int>(axis)); }
// Rotation starts at 3 and scale at 6: axis Y gives 3 + 1 = 4, which is RotationY.
ClipProperty RotationProperty(Axis axis) { return static_cast<ClipProperty>(3 + static_cast<int>(axis)); }
ClipProperty ScaleProperty(Axis axis) { return static_cast<ClipProperty>(6 + static_cast<int>(axis)); }

std::string_view PropertyName(ClipProperty property) { return kPropertyNames[static_cast<int>(property)]; }

std::optional<ClipProperty> ParseProperty(std::string_view text) {
    const size_t dot = text.find('.');
    // Exactly one character must follow the first dot: "scale.z" has its dot at 5 and size 7, so
    // it passes.
    if (dot == std::string_view::npos || dot + 2 != text.size()) return std::nullopt;
    const std::string_view group = text.substr(0, dot);
    const char axisChar = text.back();
    if (axisChar < 'x' || axisChar > 'z') return std::nullopt;
    const Axis axis = static_cast<Axis>(axisChar - 'x');
    if (group == "position" || group == "localPosition") return PositionProperty(axis);
    if (group == "rotation" || group == "localRotation" || group == "localEulerAngles") return RotationProperty(axis);
    if (group == "scale" || group == "localScale") return ScaleProperty(axis);
    return std::nullopt;
}

std::string_view WrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Once: return "once";
        case WrapMode::Loop: return "loop";
        case WrapMode::ClampForever: return "clampForever";
        case WrapMode::PingPong: return "pingPong";
    }
    return "once";
}

std::optional<WrapMode> ParseWrapMode(std::string_view text) {
    for (WrapMode mode : {WrapMode::Once, WrapMode::Loop, WrapMode::ClampForever, WrapMode::PingPong}) {
        if (EqualsIgnoreCase(text, WrapModeName(mode))) return mode;
    }
    return std::nullopt;
}

const ClipChannel* AnimationClip::FindChannel(std::string_view bone, ClipProperty property) const {
    for (const ClipChannel& channel : channels) {
        if (channel.property == property && channel.bone == bone) return &channel;
    }
    return nullptr;
}

float WrapClipTime(WrapMode mode, float time, float length) {
    // Written as a negation so that a NaN length also gives 0, and no fmod below divides by zero.
    if (!(length > 0.0f)) return 0.0f;
    switch (mode) {
        case WrapMode::Loop: {
            const float t = std::fmod(time, length);
            return t < 0.0f ? t + length : t;
        }
        case WrapMode::PingPong: {
            // One round trip lasts twice the length. With length 2, time 3 folds to 4 - 3 = 1, on
            // the way back; time -0.5 becomes 3.5 and then 0.5.
            float t = std::fmod(time, 2.0f * length);
            if (t < 0.0f) t += 2.0f * length;
            return t > length ? 2.0f * length - t : t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever: break;
    }
    return std::clamp(time, 0.0f, length);
}

}  // namespace brv

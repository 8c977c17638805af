#pragma once
// A named clip: one curve per animated bone property. Properties a clip has no channel for
// are left alone when it plays (the bone keeps its bind value, or what lower layers set).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/AuthoredCurve.h"

namespace brv {

enum class WrapMode {
    Once,          // stops playing at the end
    Loop,          // wraps to the start
    ClampForever,  // holds the last frame and keeps playing
    PingPong,      // runs back and forth
};

enum class Axis { X = 0, Y = 1, Z = 2 };

// Local position, local Euler rotation in degrees (applied z, x, y) and local scale, per axis.
enum class ClipProperty {
    PositionX, PositionY, PositionZ,
    RotationX, RotationY, RotationZ,
    ScaleX, ScaleY, ScaleZ,
};
constexpr int kClipPropertyCount = 9;

ClipProperty PositionProperty(Axis axis);
ClipProperty RotationProperty(Axis axis);
ClipProperty ScaleProperty(Axis axis);
// "position.x", "rotation.y", "scale.z" (the forms ClipFromJson reads).
std::string_view PropertyName(ClipProperty property);
// Also accepts "localPosition.x", "localRotation.x", "localEulerAngles.x", "localScale.x".
std::optional<ClipProperty> ParseProperty(std::string_view text);

// "once", "loop", "clampForever", "pingPong" (case-insensitive when parsing).
std::string_view WrapModeName(WrapMode mode);
std::optional<WrapMode> ParseWrapMode(std::string_view text);

struct ClipChannel {
    std::string bone;  // name or path, see Skeleton::FindBone
    ClipProperty property = ClipProperty::PositionX;
    AuthoredCurve curve;
};

// A moment of a clip that calls out by name: the model's object receives `function` as a
// message when forward playback passes `time` (Once, ClampForever and Loop clips).
struct ClipEvent {
    float time = 0.0f;
    std::string function;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds
    WrapMode wrap = WrapMode::Once;
    std::vector<ClipChannel> channels;
    std::vector<ClipEvent> events;  // in time order

    const ClipChannel* FindChannel(std::string_view bone, ClipProperty property) const;
};

// The time a clip's curves are evaluated at for a playing time under a wrap mode:
// within [0, length] for every mode.
float WrapClipTime(WrapMode mode, float time, float length);

}  // namespace brv

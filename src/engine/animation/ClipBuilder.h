#pragma once
// Authoring clips in code:
//   ClipBuilder("run", 0.6f).Loop().Rotate("LeftThigh", {{0, 30}, {0.3, -30}, {0.6, 30}}, Axis::X).Build()
// Keys given as {time, value} get flat slopes (ease in and out at each key); give
// {time, value, inSlope, outSlope} for anything else.
#include <string>
#include <vector>

#include "core/AuthoredCurve.h"
#include "engine/animation/AnimationClip.h"

namespace brv {

class ClipBuilder {
public:
    ClipBuilder(std::string name, float length);

    ClipBuilder& Wrap(WrapMode mode);
    ClipBuilder& Once() { return Wrap(WrapMode::Once); }
    ClipBuilder& Loop() { return Wrap(WrapMode::Loop); }
    ClipBuilder& ClampForever() { return Wrap(WrapMode::ClampForever); }
    ClipBuilder& PingPong() { return Wrap(WrapMode::PingPong); }

    // Degrees about one local axis.
    ClipBuilder& Rotate(const std::string& bone, std::vector<CurveKey> keys, Axis axis);
    ClipBuilder& Move(const std::string& bone, std::vector<CurveKey> keys, Axis axis);
    ClipBuilder& Scale(const std::string& bone, std::vector<CurveKey> keys, Axis axis);
    // Any property with a ready curve. A second curve for the same bone and property replaces
    // the first.
    ClipBuilder& Channel(const std::string& bone, ClipProperty property, AuthoredCurve curve);

    // A clip event: `function` is sent to the model's object when playback passes `time`.
    ClipBuilder& Event(float time, const std::string& function);

    AnimationClip Build() const { return clip; }

private:
    AnimationClip clip;
};

}  // namespace brv

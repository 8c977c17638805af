/*
 * Assembles one clip through chained calls that each change it and return the builder. The rotate,
 * move and scale helpers all end in Channel, and Build returns a copy, so the builder can go on
 * being used.
 */
#include "engine/animation/ClipBuilder.h"

#include <algorithm>

namespace brv {

ClipBuilder::ClipBuilder(std::string name, float length) {
    clip.name = std::move(name);
    clip.length = length;
}

ClipBuilder& ClipBuilder::Wrap(WrapMode mode) {
    clip.wrap = mode;
    return *this;
}

ClipBuilder& ClipBuilder::Rotate(const std::string& bone, std::vector<CurveKey> keys, Axis axis) {
    return Channel(bone, RotationProperty(axis), AuthoredCurve(std::move(keys)));
}

ClipBuilder& ClipBuilder::Move(const std::string& bone, std::vector<CurveKey> keys, Axis axis) {
    return Channel(bone, PositionProperty(axis), AuthoredCurve(std::move(keys)));
}

ClipBuilder& ClipBuilder::Scale(const std::string& bone, std::vector<CurveKey> keys, Axis axis) {
    return Channel(bone, ScaleProperty(axis), AuthoredCurve(std::move(keys)));
}

ClipBuilder& ClipBuilder::Channel(const std::string& bone, ClipProperty property, AuthoredCurve curve) {
    // Replacing in place keeps each bone and property pair unique and leaves the channel order
    // unchanged.
    for (ClipChannel& channel : clip.channels) {
        if (channel.bone == bone && channel.property == property) {
            channel.curve = std::move(curve);
            return *this;
        }
    }
    clip.channels.push_back(ClipChannel{bone, property, std::move(curve)});
    return *this;
}

ClipBuilder& ClipBuilder::Event(float time, const std::string& function) {
    // Finds the first later event, so the list stays sorted and equal times keep call order: a
    // second 0.2 added to 0.1, 0.2, 0.5 lands just before 0.5.
    auto at = std::upper_bound(clip.events.begin(), clip.events.end(), time,
                               [](float t, const ClipEvent& e) { return t < e.time; });
    clip.events.insert(at, ClipEvent{time, function});
    return *this;
}

}  // namespace brv

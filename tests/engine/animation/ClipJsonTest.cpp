/*
 * Feeds JSON to ClipFromJson and checks both outcomes: a filled AnimationClip, or an empty
 * optional with a message. The accepted clips show how keys, wrap mode, length and property names
 * map onto the clip's channels and curves, and what is filled in when a field is left out. The
 * refused ones are a table of one-fault documents, each paired with a piece of text the message
 * must contain, so that whoever wrote the clip can find the faulty field or index. A NaN is tested
 * apart, because JSON text has no way to write one.
 */
#include "engine/animation/ClipJson.h"

#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

namespace brv {
namespace {

// A key is either [time, value] or [time, value, inSlope, outSlope]. The single Hips key [0, 1,
// 0.5, 2] therefore has value 1 at time 0, arriving with slope 0.5 and leaving with slope 2.
TEST(ClipJson, ReadsAClip) {
    const auto data = nlohmann::json::parse(R"({
        "name": "run", "length": 0.6, "wrap": "Loop",
        "channels": [
            {"bone": "Hips/LeftThigh", "property": "rotation.x", "keys": [[0, 30], [0.3, -30], [0.6, 30]]},
            {"bone": "Hips", "property": "localPosition.y", "keys": [[0, 1, 0.5, 2]]}
        ]})");
    std::string error;
    const std::optional<AnimationClip> clip = ClipFromJson(data, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "run");
    EXPECT_FLOAT_EQ(clip->length, 0.6f);
    EXPECT_EQ(clip->wrap, WrapMode::Loop);
    ASSERT_EQ(clip->channels.size(), 2u);
    // Channels are looked up by the bone path as written in the JSON together with the property.
    // The pointer is null when there is no match, hence the ASSERT before it is used.
    const ClipChannel* thigh = clip->FindChannel("Hips/LeftThigh", ClipProperty::RotationX);
    ASSERT_NE(thigh, nullptr);
    // Sampled right on the middle key, where the curve must give the key's own value whatever its
    // slopes are.
    EXPECT_FLOAT_EQ(thigh->curve.Evaluate(0.3f), -30.0f);
    const ClipChannel* hips = clip->FindChannel("Hips", ClipProperty::PositionY);
    ASSERT_NE(hips, nullptr);
    EXPECT_FLOAT_EQ(hips->curve.Keys()[0].inSlope, 0.5f);
    EXPECT_FLOAT_EQ(hips->curve.Keys()[0].outSlope, 2.0f);
}

TEST(ClipJson, DefaultsToOnceAndTheLastKeyTime) {
    const auto data = nlohmann::json::parse(R"({"name": "hit", "channels": [
        {"bone": "Spine", "property": "scale.z", "keys": [[0, 1], [0.25, 1.2]]}]})");
    // A null error pointer is allowed for callers that don't want the message. With no length
    // given, the clip is as long as its last key time, 0.25 s.
    const std::optional<AnimationClip> clip = ClipFromJson(data, nullptr);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->wrap, WrapMode::Once);
    EXPECT_FLOAT_EQ(clip->length, 0.25f);
}

TEST(ClipJson, RefusesMalformedClips) {
    // Numbers must fit a float: 1e300 and 1e39 are valid doubles, but float ends near 3.4e38. A
    // key of three numbers is refused because it is neither the short form nor the one with both
    // slopes. Key times may not go backwards, so 0.5 after 1 is blamed on keys[1]. In the last
    // case rotation.x and localRotation.x mean the same property, which makes the second channel a
    // duplicate.
    const struct {
        const char* json;
        // Matched as a substring, so the wording of a message can change as long as it still names
        // the culprit.
        const char* errorMentions;
    } cases[] = {
        {R"([1, 2])", "object"},
        {R"({"length": 1, "channels": []})", "name"},
        {R"({"name": "", "channels": []})", "name"},
        {R"({"name": 7, "channels": []})", "name"},
        {R"({"name": "a"})", "channels"},
        {R"({"name": "a", "channels": {}})", "channels"},
        {R"({"name": "a", "length": -1, "channels": []})", "length"},
        {R"({"name": "a", "length": "1", "channels": []})", "length"},
        {R"({"name": "a", "length": 1e300, "channels": []})", "length"},
        {R"({"name": "a", "wrap": "bounce", "channels": []})", "bounce"},
        {R"({"name": "a", "wrap": 1, "channels": []})", "wrap"},
        {R"({"name": "a", "channels": [3]})", "channels[0]"},
        {R"({"name": "a", "channels": [{"property": "rotation.x", "keys": [[0, 1]]}]})", "bone"},
        {R"({"name": "a", "channels": [{"bone": "", "property": "rotation.x", "keys": [[0, 1]]}]})", "bone"},
        {R"({"name": "a", "channels": [{"bone": "Hips", "keys": [[0, 1]]}]})", "property"},
        {R"({"name": "a", "channels": [{"bone": "Hips", "property": "rotation.w", "keys": [[0, 1]]}]})", "rotation.w"},
        {R"({"name": "a", "channels": [{"bone": "Hips", "property": "spin.x", "keys": [[0, 1]]}]})", "spin.x"},
        {R"({"name": "a", "channels": [{"bone": "Hips", "property": "rotation.x"}]})", "keys"},
        {R"({"name": "a", "channels": [{"bone": "Hips", "property": "rotation.x", "keys": []}]})", "keys"},
        {R"({"name": "a", "channels": [{"bone": "Hips", "property": "rotation.x", "keys": [[0]]}]})", "keys[0]"},
        {R"({"name": "a", "channels": [{"bone": "Hips", "property": "rotation.x", "keys": [[0, 1, 2]]}]})", "keys[0]"},
        {R"({"name": "a", "channels": [{"bone": "Hips", "property": "rotation.x", "keys": [0, 1]}]})", "keys[0]"},
        {R"({"name": "a", "channels": [{"bone": "Hips", "property": "rotation.x", "keys": [[0, "1"]]}]})", "keys[0]"},
        {R"({"name": "a", "channels": [{"bone": "Hips", "property": "rotation.x", "keys": [[0, null]]}]})", "keys[0]"},
        {R"({"name": "a", "channels": [{"bone": "Hips", "property": "rotation.x", "keys": [[0, 1], [1, 1e39]]}]})", "keys[1]"},
        {R"({"name": "a", "channels": [{"bone": "Hips", "property": "rotation.x", "keys": [[1, 0], [0.5, 1]]}]})", "keys[1]"},
        {R"({"name": "a", "channels": [
            {"bone": "Hips", "property": "rotation.x", "keys": [[0, 1]]},
            {"bone": "Hips", "property": "localRotation.x", "keys": [[0, 2]]}]})", "channels[1]"},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::optional<AnimationClip> clip = ClipFromJson(nlohmann::json::parse(c.json), &error);
        EXPECT_FALSE(clip) << c.json;
        EXPECT_NE(error.find(c.errorMentions), std::string::npos) << c.json << "\n  error: " << error;
    }
}

TEST(ClipJson, RefusesNonFiniteNumbersBuiltInCode) {
    nlohmann::json data = {{"name", "a"}, {"channels", nlohmann::json::array()}};
    // The value is set directly in the document, skipping the parser, so the reader itself has to
    // notice that it is not finite.
    data["channels"].push_back({{"bone", "Hips"}, {"property", "rotation.x"}, {"keys", {{0.0, std::nan("")}}}});
    std::string error;
    EXPECT_FALSE(ClipFromJson(data, &error));
    EXPECT_NE(error.find("keys[0]"), std::string::npos) << error;
}

}  // namespace
}  // namespace brv

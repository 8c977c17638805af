/*
 * Checks which clip events fire, in what order and how often, first on a bare Animator and then
 * through a whole scene. The bare tests build a clip in code, start it and step it with the Play
 * helper, which hands back the names it collected. The scene test reads a clip from JSON, stores
 * it in a TemplateLibrary and waits for an AnimationComponent to deliver the event as a message to
 * another component on the same object. The last test feeds malformed event lists to the JSON
 * reader.
 */
#include "engine/animation/AnimationComponent.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ClipBuilder.h"
#include "engine/animation/ClipJson.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

using Names = std::vector<std::string>;

// A single root bone (parent -1) is enough, since these tests look at events and not at poses. It
// is called Lid to match the channel in the clips.
Animator OneBone() {
    Skeleton s;
    s.AddBone("Lid", -1, BoneTransform{});
    return Animator(std::move(s));
}

// Runs the animator in equal steps and gathers what it fired.
Names Play(Animator& a, int steps, float dt) {
    Names all;
    for (int i = 0; i < steps; ++i) {
        a.Update(dt);
        // Taken after every Update, so the names stay in firing order across steps.
        for (std::string& n : a.TakeFiredEvents()) all.push_back(std::move(n));
    }
    return all;
}

TEST(ClipEvents, FireOnceWhenPlaybackPassesThem) {
    struct Case {
        WrapMode wrap;
        float seconds;  // of playing, in 0.1 s steps
        Names expected;
    };
    // In the first case 0.35 s becomes int(3.5 + 0.5) = 4 steps, so playback reaches 0.4 s: past
    // bite at 0.3, short of end at 1.0. Loop runs 15 steps: the first second gives all three
    // names, then start fires again at the wrap and bite at 1.3 s. PingPong is expected to fire
    // nothing.
    const Case cases[] = {
        {WrapMode::Once, 0.35f, {"start", "bite"}},
        {WrapMode::Once, 2.0f, {"start", "bite", "end"}},       // the clip ends and stops
        {WrapMode::ClampForever, 2.0f, {"start", "bite", "end"}},  // held at the end: no repeats
        {WrapMode::Loop, 1.5f, {"start", "bite", "end", "start", "bite"}},
        {WrapMode::PingPong, 2.0f, {}},
    };
    for (const Case& c : cases) {
        Animator a = OneBone();
        // The events are added latest first, while the expected lists run by time, so insertion
        // order must not matter.
        a.AddClip(ClipBuilder("attack", 1.0f)
                      .Wrap(c.wrap)
                      .Rotate("Lid", {{0, 0}, {1, -70}}, Axis::X)
                      .Event(1.0f, "end")
                      .Event(0.3f, "bite")
                      .Event(0.0f, "start")
                      .Build());
        ASSERT_TRUE(a.Play("attack"));
        EXPECT_EQ(Play(a, int(c.seconds * 10.0f + 0.5f), 0.1f), c.expected) << WrapModeName(c.wrap);
    }
}

TEST(ClipEvents, NothingFiresWithoutTimePassingOrBackwards) {
    Animator a = OneBone();
    a.AddClip(ClipBuilder("attack", 1.0f).Rotate("Lid", {{0, 0}, {1, 10}}, Axis::X).Event(0.5f, "bite").Build());
    a.Play("attack");
    EXPECT_TRUE(Play(a, 10, 0.0f).empty());
    a.SetSpeed("attack", -1.0f);
    a.Play("attack");  // from the end, backwards
    // 2 s of playing is more than the whole 1 s clip, so 0.5 s is crossed, but in reverse.
    EXPECT_TRUE(Play(a, 20, 0.1f).empty());
}

TEST(ClipEvents, ReachTheModelObjectAsMessagesAndComeFromJson) {
    struct Listener : Component {
        Names heard;
        void OnMessage(std::string_view name, const MessageArg&) override { heard.emplace_back(name); }
    };
    TemplateLibrary library;
    std::string error;
    auto clip = ClipFromJson(nlohmann::json::parse(R"({"name": "chest_attack", "length": 0.6, "channels": [
        {"bone": "Lid", "property": "rotation.x", "keys": [[0, 0], [0.3, -70], [0.45, 0]]}],
        "events": [{"time": 0.45, "function": "ChompCharacter"}]})"),
                             &error);
    ASSERT_TRUE(clip) << error;
    ASSERT_EQ(clip->events.size(), 1u);
    library.AddClip(*clip);
    // Declared after the library it is given a pointer to, so it is destroyed first.
    Scene scene;
    scene.SetTemplates(&library);
    GameObject* chest = scene.CreateObject("Chest");
    scene.CreateObject("Lid", chest);
    Listener* listener = chest->AddComponent<Listener>();
    scene.BeginBatch();
    AnimationComponent* anim = chest->AddComponent<AnimationComponent>();
    // A library clip under this model's own name.
    ASSERT_TRUE(anim->Configure(nlohmann::json::parse(R"({"clips": [{"clip": "chest_attack", "as": "attack"}]})"),
                                &error))
        << error;
    scene.EndBatch();
    ASSERT_TRUE(anim->HasClip("attack"));
    EXPECT_FALSE(anim->HasClip("chest_attack"));
    anim->Play("attack");
    int frameOfBite = -1;
    // Ends at the first message, or after 40 frames (about 0.67 s), which outlasts the 0.6 s clip.
    // i counts from 0, so i = 26 means 27/60 = 0.45 s have been played.
    for (int i = 0; i < 40 && frameOfBite < 0; ++i) {
        scene.Time().BeginFrame(1.0 / 60.0);
        scene.UpdateStep();
        scene.AnimateStep();
        if (!listener->heard.empty()) frameOfBite = i;
    }
    EXPECT_EQ(listener->heard, Names{"ChompCharacter"});
    EXPECT_NEAR(frameOfBite, 26, 1);  // the 27th frame reaches 0.45 s
}

TEST(ClipEvents, BadEventsAreRefused) {
    for (const char* events : {R"("soon")", R"([{"function": "Bite"}])", R"([{"time": -1, "function": "Bite"}])",
                               R"([{"time": 0.2, "function": ""}])", R"([3])"}) {
        // The list under test is spliced in as the last value, so the rest of the clip is the same
        // for each case and the error has to be about the events.
        const auto data = nlohmann::json::parse(std::string(R"({"name": "x", "channels": [], "events": )") + events + "}");
        std::string error;
        EXPECT_FALSE(ClipFromJson(data, &error)) << events;
        EXPECT_NE(error.find("events"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace brv

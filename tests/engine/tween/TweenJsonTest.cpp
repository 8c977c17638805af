/*
 * Feeds tween settings in as JSON and checks what comes out, both through TemplateLibrary, which
 * builds whole objects, and through Tween::Configure directly. Accepted data is judged by the
 * resulting fields, and in the blade test by the pose over time. Refused data must give a reason,
 * leave the tween's earlier settings as they were and, inside a template, keep the object from
 * being created. Error texts are part of what is tested, so rewording one means changing the cases
 * here.
 */
#include "TweenTestRig.h"

#include "core/Rotation.h"
#include "engine/templates/TemplateLibrary.h"

#include <nlohmann/json.hpp>

namespace brv {
namespace {
using namespace tweentest;
using nlohmann::json;

// A quaternion and its negative are the same rotation, so the absolute dot product is compared
// with 1 instead of the components.
void ExpectSameTurn(glm::quat a, glm::quat b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f); }

TEST(TweenJson, SwingingBladeFromTheSceneData) {
    TemplateLibrary library;
    // The JSON names its component by type, so the types are registered before anything is
    // instantiated.
    RegisterEngineComponents(library.Registry());
    const json blade = json::parse(R"({"name": "Blade", "components": [
        {"type": "Tween", "name": "swing", "property": "rotation", "to": [0, 0, 60], "from": [0, 0, -60],
         "duration": 1.2, "delay": 0, "ease": "inOutSine", "loops": -1, "loopType": "pingPong",
         "playOnStart": true}]})");
    Scene scene;
    std::string error;
    GameObject* object = library.InstantiateJson(scene, blade, nullptr, &error);
    // Asserts rather than expects, as the lines below dereference the pointer; the loader's
    // message is printed on failure.
    ASSERT_NE(object, nullptr) << error;
    Tween* swing = object->GetComponent<Tween>();
    ASSERT_NE(swing, nullptr);
    EXPECT_EQ(swing->name, "swing");
    EXPECT_EQ(swing->property, TweenProperty::Rotation);
    EXPECT_EQ(swing->ease, Ease::InOutSine);
    EXPECT_EQ(swing->loops, -1);
    EXPECT_EQ(swing->loopType, TweenLoop::PingPong);

    // 6 frames of 0.1 s are half of the 1.2 s duration, where inOutSine gives 0.5: -60 + 120 * 0.5
    // = 0 degrees, the identity rotation.
    RunFrames(scene, 6, 0.1);  // half a swing: hanging straight down
    ExpectSameTurn(object->transform.LocalRotation(), glm::quat(1, 0, 0, 0));
    RunFrames(scene, 6, 0.1);
    ExpectSameTurn(object->transform.LocalRotation(), QuatFromEuler(0, 0, 60));
    RunFrames(scene, 9, 0.1);  // three quarters of the way back, where inOutSine is (1 - cos(pi / 4)) / 2
    // About -42.4 degrees; a linear ease would be at -30 here.
    ExpectSameTurn(object->transform.LocalRotation(), QuatFromEuler(0, 0, -60.0f + 120.0f * 0.1464466f));
    // Now 2.4 s in, at the second turn. Sums of 0.1 are not exact, but a ping-pong pose has no
    // jump at a turn, so landing slightly to either side still passes.
    RunFrames(scene, 3, 0.1);
    ExpectSameTurn(object->transform.LocalRotation(), QuatFromEuler(0, 0, -60));
    EXPECT_TRUE(swing->IsPlaying());
}

TEST(TweenJson, PathCurveAndColourFields) {
    Scene scene;
    Tween* t = scene.CreateObject("Lamp")->AddComponent<Tween>();
    std::string error;
    ASSERT_TRUE(t->Configure(json::parse(R"({"type": "Tween", "property": "color", "path": [[1, 0, 0], [0, 0, 1, 0.5]],
        "curve": [[0, 0], [0.5, 0.9], [1, 1]], "relative": true, "realTime": true, "playOnSpawn": true})"),
                             &error))
        << error;
    EXPECT_EQ(t->ease, Ease::Curve);  // a curve alone picks the curve ease
    ASSERT_EQ(t->path.size(), 2u);
    EXPECT_EQ(t->path[0], glm::vec4(1, 0, 0, 1));  // alpha 1 when left out
    EXPECT_EQ(t->path[1], glm::vec4(0, 0, 1, 0.5f));
    // 0.5 is one of the authored keys, so the value comes straight from the data.
    EXPECT_NEAR(t->curve.Evaluate(0.5f), 0.9f, 1e-6f);
    EXPECT_TRUE(t->relative && t->realTime && t->playOnSpawn);
}

// One set of JSON settings that Configure must refuse, with a piece of the reason it must give.
struct Refusal {
    const char* fields;
    const char* message;  // part of the message
};

// The tween first gets valid settings, which then have to survive each refusal. In {"to": [1, 1,
// 1], "duration": -1} the "to" is fine, yet the path must still hold the old point, so nothing may
// be applied before the whole input has passed.
TEST(TweenJson, BadFieldsAreRefusedWithAReasonAndChangeNothing) {
    const Refusal cases[] = {
        {R"({"property": "size", "to": [1, 1, 1]})", "unknown property 'size'"},
        {R"({"property": 3, "to": [1, 1, 1]})", "unknown property '3'"},
        {R"({"to": [1, 1, 1], "duration": -1})", "\"duration\" must be a number of seconds, 0 or more"},
        {R"({"to": [1, 1, 1], "duration": "long"})", "\"duration\" must be"},
        {R"({"to": [1, 1, 1], "delay": -0.5})", "\"delay\" must be"},
        {R"({"to": [1, 1]})", "\"to\" must be 3 numbers for position"},
        {R"({"to": [1, 1, 1, 1]})", "\"to\" must be 3 numbers for position"},
        {R"({"to": [1, "a", 1]})", "\"to\" must be 3 numbers"},
        {R"({"to": [1, 1, 1], "from": 2})", "\"from\" must be 3 numbers"},
        {R"({"property": "color", "to": [1, 1, 1, 1, 1]})", "\"to\" must be 3 or 4 numbers"},
        {R"({"path": [[1, 1, 1], [1, 1]]})", "\"path\"[1] must be 3 numbers"},
        {R"({"path": []})", "\"path\" must be a non-empty list"},
        {R"({"to": [1, 1, 1], "path": [[1, 1, 1]]})", "not both"},
        {R"({"duration": 1})", "needs \"to\" or \"path\""},
        {R"({"to": [1, 1, 1], "ease": "wobbly"})", "unknown ease 'wobbly'"},
        {R"({"to": [1, 1, 1], "ease": "curve"})", "needs \"curve\""},
        {R"({"to": [1, 1, 1], "ease": "inQuad", "curve": [[0, 0], [1, 1]]})", "only read with"},
        {R"({"to": [1, 1, 1], "curve": [[0, 0], [1]]})", "\"curve\"[1] is not [t, v]"},
        {R"({"to": [1, 1, 1], "curve": [[0.5, 0], [0.2, 1]]})", "goes back in time"},
        {R"({"to": [1, 1, 1], "loops": -2})", "\"loops\" must be a whole number"},
        {R"({"to": [1, 1, 1], "loops": 1.5})", "\"loops\" must be a whole number"},
        {R"({"to": [1, 1, 1], "loopType": "yoyo"})", "unknown loopType 'yoyo'"},
        {R"({"to": [1, 1, 1], "playOnStart": "yes"})", "\"playOnStart\" must be true or false"},
        {R"({"to": [1, 1, 1], "name": 7})", "\"name\" must be a string"},
        {R"({"to": [1, 1, 1], "dealy": 2})", "unknown field 'dealy'"},
        {R"([1, 2, 3])", "must be an object"},
    };
    Scene scene;
    Tween* t = scene.CreateObject("Door")->AddComponent<Tween>();
    std::string error;
    ASSERT_TRUE(t->Configure(json::parse(R"({"name": "open", "to": [0, 2, 0], "duration": 2, "ease": "outQuad"})"),
                             &error));
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.fields);
        // Emptied so that a message left by the previous case can't satisfy the search below.
        error.clear();
        EXPECT_FALSE(t->Configure(json::parse(c.fields), &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_FALSE(t->Configure(json::parse(c.fields), nullptr));  // no message wanted: still no crash
        EXPECT_EQ(t->name, "open");
        EXPECT_EQ(t->duration, 2.0f);
        EXPECT_EQ(t->ease, Ease::OutQuad);
        ASSERT_EQ(t->path.size(), 1u);
        // A single "to" is kept as a path of one point. For a position the unused fourth number is
        // 0, unlike a colour's alpha, which becomes 1.
        EXPECT_EQ(t->path[0], glm::vec4(0, 2, 0, 0));
    }
}

TEST(TweenJson, ARefusedTweenFailsTheWholeTemplate) {
    TemplateLibrary library;
    RegisterEngineComponents(library.Registry());
    Scene scene;
    std::string error;
    const json door = json::parse(R"({"name": "Door", "components": [{"type": "Tween", "to": [0, 1, 0], "ease": "snappy"}]})");
    EXPECT_EQ(library.InstantiateJson(scene, door, nullptr, &error), nullptr);
    // Compared in full, not in part: the object's name and the component's type are put in front
    // of the tween's own reason, so the culprit can be found in a large template.
    EXPECT_EQ(error, "Door: Tween: unknown ease 'snappy'");
}

}  // namespace
}  // namespace brv

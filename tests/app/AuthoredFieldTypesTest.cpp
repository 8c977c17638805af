// Every component kind the game registers, given its authored configuration with one field of
// another shape: the configuration is refused with a message naming the field, and nothing is
// thrown. The configurations come from the shipped scene data, so new kinds and new fields are
// covered as soon as they are authored.
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "run/BrevarionGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace brv {
namespace {

using nlohmann::json;

// Kinds the shipped data does not use, with a configuration to try.
const std::map<std::string, json> kUnauthored = {
    {"WorldText", {{"text", "12 m"}, {"size", 0.5}, {"color", {1, 1, 1}}, {"maxDistance", 40}}},
    {"ScreenSprite", {{"position", {10, 10}}, {"size", {40, 40}}, {"color", {1, 1, 1, 1}}, {"cornerRadius", 4},
                      {"visible", true}}},
    {"Rigidbody", {{"mass", 2}, {"kinematic", true}, {"useGravity", false}, {"continuousCollision", true},
                   {"drag", 0.1}, {"angularDrag", 0.05}}},
    {"AbstractCritter", {{"DestructionEffect", "Prefabs/Effects/GorkSmash"}, {"DebrisEffect", ""}, {"ScoreValue", 50},
                         {"KnightPhrasesSword", {"Knight_Smash_01"}}, {"KnightPhrasesShield", json::array()}}},
    {"DisableAfterSeconds", {{"seconds", 2}, {"cam", "GameCamera"}}},
    {"EffectsManager", {{"SmallLavaBurst", "Prefabs/Effects/SmallLavaBurst"}}},
    {"Graffiti", {{"GraffitiTextures", {"graffiti_01", "graffiti_02"}}}},
    {"SoundTrigger", {{"KnightPhrases", {"Knight_Look_01"}}, {"PlayOnKnightEnter", true},
                      {"PlayOnKnightRagdollEnter", false}, {"StopPreviousVoiceover", true},
                      {"ChanceOfSoundPlaying", 0.5}}},
    {"LootLabel", {{"Label", "Text"}}},
    {"SetRunValues", {{"Source", 1}, {"Label", "Text"}, {"MainCharacter", "Knight"}}},
    {"AutoAdjustForLabel", {{"Label", "Text"}, {"Extra", 4}}},
    {"ButtonBug", {{"InitialPos", {0, 30}}, {"WalkChance", 0.1}, {"TimesToWalk", 3}, {"SplatPrefab", "UI/Menus/BugSplat"}}},
    {"GameCenterBug", {{"InitialPos", {0, 30}}, {"WalkTime", 0.5}, {"WalkSound", "twitterbug_wing_flap"}}},
    {"SlaveButtonBug", {{"MasterBug", "Bug"}, {"FlyInFrom", {200, 300}}, {"FallTime", 0.7}}},
    {"CrossPromoTextCycler", {{"Text1", "One"}, {"Text2", "Two"}, {"Text3", "Three"}}},
    {"FreeLootOfferPanel", {{"extendTween", {0, 0}}, {"retractTween", {0, -200}}, {"SlideTime", 0.3},
                            {"freeLootButton", "FreeLootButton"}}},
    // Kinds that read no fields.
    {"FreeLootOfferButton", json::object()},
    {"CenterRelative", json::object()},
    {"UiClickShield", {{"anchor", "stretch"}, {"alpha", 0.5}, {"layer", 3}}},
    {"UiTween", {{"property", "scale"}, {"from", {1, 1}}, {"to", {1.2, 1.2}}, {"duration", 0.3}, {"delay", 0.1},
                 {"ease", "outQuad"}, {"realTime", true}, {"playOnStart", false}}},
    {"UISwipeDetector", json::object()},
    {"GUICamera", json::object()},
    {"StartDisabled", json::object()},
    {"ExplodeOnLavaContact", json::object()},
    {"FallTrigger", json::object()},
    {"LavaTrigger", json::object()},
    {"SlideSoundTrigger", json::object()},
    {"TrapTrigger", json::object()},
    {"WallHacker", json::object()},
};

// A value of another shape than the authored one.
json OtherShape(const json& v) {
    // Each replacement has a different JSON type from the value it stands in for: 0.5 becomes the
    // string "twelve" and [10, 10] becomes an empty object. Whatever is left, such as a nested
    // object, becomes an empty array.
    if (v.is_boolean()) return "yes";
    if (v.is_number()) return "twelve";
    if (v.is_string()) return json::object();
    if (v.is_array()) return json::object();
    return json::array();
}

// Gathers sample configurations for each component kind, first from the shipped templates and then
// from the hand-written table. Googletest builds a new fixture for each test, so the library, the
// scene and the samples are never shared between tests.
class AuthoredFieldTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration has to come before the collecting below, because Collect drops kinds the
        // registry does not know.
        RegisterEngineComponents(library.Registry());
        RegisterGameComponents(library.Registry());
        std::string error;
        // A fatal failure here keeps the test body from running, so a broken data folder is
        // reported once instead of as many missing kinds.
        ASSERT_TRUE(library.LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error)) << error;
        for (const std::string& path : library.PathsUnder("")) Collect(*library.Find(path));
        for (const auto& [kind, fields] : kUnauthored) {
            json example = fields;
            // Authored entries carry their kind under "type", so the hand-written ones get it too
            // and both sorts look the same to the tests.
            example["type"] = kind;
            examples[kind].push_back(example);
        }
    }

    // Walks a template depth first, taking the components of a node before those of its children.
    // Nodes without either list are fine, but a component without "type" makes at() throw and
    // fails the test.
    void Collect(const json& node) {
        if (!node.is_object()) return;
        // The engine's test scene has kinds of its own, registered by the executable.
        if (auto list = node.find("components"); list != node.end())
            for (const json& c : *list)
                if (library.Registry().Has(c.at("type").get<std::string>()))
                    examples[c.at("type").get<std::string>()].push_back(c);
        if (auto list = node.find("children"); list != node.end())
            for (const json& child : *list) Collect(child);
    }

    // Configures a fresh component of the kind; nothing of it wakes.
    bool Configure(const std::string& kind, const json& fields, std::string* error) {
        // The probe is created and destroyed within one batch, so each call leaves the scene free
        // of it for the next one.
        scene.BeginBatch();
        GameObject* probe = scene.CreateObject("Probe");
        Component* component = library.Registry().Create(kind, *probe);
        // Stays false when the kind is unknown or Configure throws. Both cases also record a test
        // failure, so a caller expecting a refusal cannot pass by accident. Those failures are
        // non-fatal, which lets the clean-up below still run.
        bool ok = false;
        if (!component) ADD_FAILURE() << "no component kind " << kind;
        else EXPECT_NO_THROW(ok = component->Configure(fields, error)) << kind << " " << fields.dump();
        scene.DestroyImmediate(probe);
        scene.EndBatch();
        return ok;
    }

    TemplateLibrary library;
    Scene scene;
    std::map<std::string, std::vector<json>> examples;  // by kind
};

// The other tests loop over the samples, so a registered kind without one would be skipped there
// silently. This test makes such a gap visible.
TEST_F(AuthoredFieldTypesTest, EveryKindHasAConfigurationToTry) {
    for (const std::string& kind : library.Registry().Names())
        EXPECT_TRUE(examples.count(kind)) << kind << " is neither authored nor listed with an example here";
}

// This is the control for the next test: since the untouched configurations pass, a refusal there
// comes from the one field that was changed.
TEST_F(AuthoredFieldTypesTest, EveryAuthoredConfigurationIsAccepted) {
    for (const auto& [kind, list] : examples)
        for (const json& fields : list) {
            std::string error;
            EXPECT_TRUE(Configure(kind, fields, &error)) << kind << ": " << error << "\n" << fields.dump();
        }
}

// Spoils one top-level field at a time and leaves the rest as authored. A sample with "size" and
// "visible" is therefore tried twice, once with each of them wrong.
TEST_F(AuthoredFieldTypesTest, AFieldOfAnotherShapeIsRefusedByName) {
    int tried = 0;
    for (const auto& [kind, list] : examples) {
        std::set<std::string> seen;  // each field once, in the first configuration that has it
        for (const json& fields : list)
            for (const auto& [key, value] : fields.items()) {
                // The insert both checks and marks the key, so if two samples of a kind share a
                // field, the second is tried only for the fields it adds. "type" is left out
                // because the kind is passed to Configure separately.
                if (key == "type" || key == "comment" || !seen.insert(key).second) continue;
                json wrong = fields;
                wrong[key] = OtherShape(value);
                std::string error;
                EXPECT_FALSE(Configure(kind, wrong, &error)) << kind << "." << key << " = " << wrong[key].dump();
                // The key may stand anywhere in the message; the exact wording is checked only by
                // the last test.
                EXPECT_NE(error.find(key), std::string::npos) << kind << "." << key << ": " << error;
                ++tried;
            }
    }
    // Guards against an empty pass: with no samples collected, the loops above would check nothing
    // and still succeed.
    EXPECT_GT(tried, 250);  // the shipped data names this many fields at least
}

// Goes through Instantiate instead of Configure, to check that the field's error gains its context
// on the way up and that no object is returned.
TEST_F(AuthoredFieldTypesTest, ARefusalInsideATemplateNamesTemplateObjectComponentAndField) {
    // The bad value sits in a child, so the expected message has to give the template path, then
    // "Bulb", then the component's kind and field.
    library.Add("Prefabs/Test/Lamp", json::parse(R"({"name": "Lamp", "children": [
        {"name": "Bulb", "components": [{"type": "Light", "intensity": "bright"}]}]})"));
    std::string error;
    EXPECT_EQ(library.Instantiate(scene, "Prefabs/Test/Lamp", nullptr, &error), nullptr);
    EXPECT_EQ(error, "Prefabs/Test/Lamp: Bulb: Light: intensity must be a number");
}

}  // namespace
}  // namespace brv

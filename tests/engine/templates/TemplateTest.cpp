/*
 * Tests the path from template text to live objects: JSON is loaded or added to a library, then
 * instantiated into a scene as a tree with configured components. Adding a template does not judge
 * its content here; mistakes surface when it is instantiated, which returns null and leaves no
 * objects. The error text tells which template, object and component is at fault. Without an error
 * string to fill, the refusal goes to the log. Loading from a folder is tested with clashing files
 * and with the shipped data.
 */
#include "core/Log.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace brv {
namespace {

// A component with one authored field that can be refused, and a flag recording whether its object
// already had its children when it woke.
struct Door : Component {
    float openTime = 1.0f;
    bool sawChildOnAwake = false;
    // A missing key keeps the current value, 1 by default. On refusal it returns false and writes
    // only its own complaint; the template, object and component names seen in the final message
    // are put in front by the caller. error must point to a string.
    bool Configure(const nlohmann::json& f, std::string* error) override {
        openTime = f.value("openTime", openTime);
        if (openTime < 0) {
            *error = "openTime must not be negative";
            return false;
        }
        return true;
    }
    void Awake() override { sawChildOnAwake = Object().FindChild("Hinge") != nullptr; }
};

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Component types must be registered before a template that uses them is instantiated, as
        // an unknown type is an error. MeshRenderer comes from this call, Door from the next.
        RegisterEngineComponents(library.Registry());
        library.Registry().Register<Door>("Door");
        scene.SetTemplates(&library);
    }
    // Must stay above the scene: members are destroyed in reverse order, so the library outlives
    // the scene that points to it.
    TemplateLibrary library;
    Scene scene;
};

TEST_F(TemplateTest, BuildsTreesWithComponentsAndNestedTemplates) {
    const char* text = R"({"templates": {
        "Prefabs/Door": {"name": "Door", "position": [0, 1, 0],
                          "components": [{"type": "Door", "openTime": 2.5},
                                         {"type": "MeshRenderer", "shape": "Box", "color": [1, 0, 0]}],
                          "children": [{"name": "Hinge", "rotation": [0, 90, 0]}]},
        "Prefabs/Gate": {"name": "Gate", "children": [{"template": "Prefabs/Door", "name": "LeftDoor"}]}
    }})";
    std::string error;
    ASSERT_TRUE(library.LoadText(text, "test", &error)) << error;
    GameObject* gate = library.Instantiate(scene, "Prefabs/Gate", nullptr, {5, 0, 0}, glm::quat(1, 0, 0, 0), &error);
    ASSERT_NE(gate, nullptr) << error;
    // The name beside "template" replaces the nested template's own, so the child is LeftDoor and
    // not Door.
    GameObject* door = gate->FindChild("LeftDoor");
    ASSERT_NE(door, nullptr);
    Door* d = door->GetComponent<Door>();
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->openTime, 2.5f);
    EXPECT_TRUE(d->sawChildOnAwake);  // awake waits for the whole tree
    // The gate stands at (5, 0, 0) and the door's own position is (0, 1, 0), so the door ends up
    // at (5, 1, 0).
    EXPECT_NEAR(door->transform.Position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(door->transform.Position().y, 1.0f, 1e-5f);
    EXPECT_EQ(door->GetComponent<MeshRenderer>()->material.color, glm::vec4(1, 0, 0, 1));
}

TEST_F(TemplateTest, BadTemplatesAreErrorsAndLeaveNothingBehind) {
    // Contains itself as a child, so building it would not end without a limit on depth.
    library.Add("Loop", {{"name", "Loop"}, {"children", {{{"template", "Loop"}}}}});
    library.Add("BadComponent", {{"name", "X"}, {"components", {{{"type", "NoSuchThing"}}}}});
    library.Add("BadField", {{"name", "X"}, {"components", {{{"type", "Door"}, {"openTime", -1}}}}});
    library.Add("BadShape", {{"name", "X"}, {"components", {{{"type", "MeshRenderer"}, {"shape", "Teapot"}}}}});
    struct Case {
        const char* path;
        const char* expect;
    };
    // With no readable name, the message calls the object "Object".
    library.Add("BadName", {{"name", 3}});
    library.Add("BadLayer", {{"name", "X"}, {"layer", "walls"}});
    library.Add("BadActive", {{"name", "X"}, {"active", "yes"}});
    // The mistake sits in the child, so the message names Y and not the root X.
    library.Add("BadPosition", {{"name", "X"}, {"children", {{{"name", "Y"}, {"position", "here"}}}}});
    library.Add("BadType", {{"name", "X"}, {"components", {{{"type", 5}}}}});
    library.Add("BadBase", {{"name", "Gate"}, {"children", {{{"template", "BadField"}}}}});
    for (const Case& c : {Case{"Missing/Thing", "unknown template"}, Case{"Loop", "too deep"},
                          Case{"BadComponent", "NoSuchThing"}, Case{"BadField", "BadField: X: Door: openTime must not be negative"},
                          Case{"BadShape", "Teapot"}, Case{"BadName", "BadName: Object: name must be a text"},
                          Case{"BadLayer", "BadLayer: X: layer must be a whole number"},
                          Case{"BadActive", "BadActive: X: active must be true or false"},
                          Case{"BadPosition", "BadPosition: Y: position must be [x, y, z] or one number"},
                          Case{"BadType", "BadType: X: unknown component type ''"},
                          // The message names the template the mistake is written in.
                          Case{"BadBase", "BadField: X: Door: openTime must not be negative"}}) {
        std::string error;
        EXPECT_EQ(library.Instantiate(scene, c.path, nullptr, &error), nullptr) << c.path;
        // Looks for a fragment, so the wording around it may change without breaking the case.
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.path << ": " << error;
        // Clears whatever a refused build had marked as destroyed, so the count of zero covers
        // half-built trees too.
        scene.ReleaseDestroyed();
        EXPECT_EQ(scene.ObjectCount(), 0u) << c.path;
    }
    std::string error;
    EXPECT_FALSE(library.LoadText("{not json", "broken.json", &error));
    // The second argument of LoadText is only a label for the source, and it has to show up in the
    // error.
    EXPECT_NE(error.find("broken.json"), std::string::npos);
}

TEST_F(TemplateTest, ARefusalNobodyAskedToHearOfIsLoggedOncePerTemplate) {
    library.Add("BadField", {{"name", "X"}, {"components", {{{"type", "Door"}, {"openTime", -1}}}}});
    // Must exist before the first attempt, since that is the one that writes the line.
    MemoryLogSink log;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(library.Instantiate(scene, "BadField"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "template refused: BadField: X: Door: openTime must not be negative");
    std::string error;
    EXPECT_EQ(library.Instantiate(scene, "BadField", nullptr, &error), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);  // the caller that asks reports it itself
}

TEST_F(TemplateTest, AFolderRefusesATemplateDefinedByTwoFiles) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("brv-templates-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the folder is loaded.
    std::ofstream(dir / "a.json") << R"({"templates": {"Prefabs/Twice": {"name": "A"}}})";
    std::ofstream(dir / "b.json") << R"({"templates": {"Prefabs/Twice": {"name": "B"}, "Prefabs/Once": {}}})";
    std::string error;
    EXPECT_FALSE(library.LoadFolder(dir.string(), &error));
    // Both files must be named beside the template, whichever of them is read first.
    EXPECT_NE(error.find("Prefabs/Twice"), std::string::npos) << error;
    EXPECT_NE(error.find("a.json"), std::string::npos) << error;
    EXPECT_NE(error.find("b.json"), std::string::npos) << error;
    // Reached even after a failed check, because the EXPECT macros do not leave the test; an
    // ASSERT above would leave the folder behind.
    fs::remove_all(dir);
}

// Loads the real templates from the directory the build passes in. None is instantiated here.
TEST_F(TemplateTest, TheShippedDataLoads) {
    std::string error;
    EXPECT_TRUE(library.LoadFolder(std::string(BRV_DATA_DIR) + "/templates", &error)) << error;
}

}  // namespace
}  // namespace brv

// The text table: the scene's texts by key, the key itself for a missing one (warned once), a
// clear message for a table that is not texts, and labels that take their text by key.
#include "engine/app/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiLabel.h"
#include "run/BrevarionGame.h"
#include "support/GameFixture.h"
#include "ui/GameText.h"

#include <nlohmann/json.hpp>

namespace brv::testing {
namespace {

class GameTextTest : public GameFixture {};

TEST_F(GameTextTest, TheSceneReadsTheTableFromTheData) {
    EXPECT_TRUE(GameText::Has("hud.paused"));
    EXPECT_EQ(GameText::Get("general.title"), "Brevarion");
    EXPECT_EQ(GameText::Get("options.title"), "Options");
}

TEST_F(GameTextTest, AMissingKeyShowsTheKeyAndWarnsOnce) {
    MemoryLogSink log;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GameText::Get("nowhere.atAll"), "nowhere.atAll");
    EXPECT_EQ(log.Count("No text for \"nowhere.atAll\""), 1);
}

TEST_F(GameTextTest, LabelsWithAKeyTakeTheTablesText) {
    // A translated table, then a label that names a key: the label shows the table's text.
    GameText::SetTable(nlohmann::json{{"options.title", "Optionen"}});
    std::string error;
    const nlohmann::json node = {{"name", "Translated"},
                                 {"components", {{{"type", "UiLabel"}, {"textKey", "options.title"},
                                                  {"text", "Options"}}}}};
    GameObject* o = engine->Templates().InstantiateJson(GetScene(), node, nullptr, &error);
    ASSERT_NE(o, nullptr) << error;
    EXPECT_EQ(o->GetComponent<UiLabel>()->text, "Optionen");
    // And the options screen of the game scene shows its texts from the table.
    GameObject* title = GetScene().Find("Game/Options/Screen/Panel/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<UiLabel>()->textKey, "options.title");
}

TEST(GameTextFields, ATableThatIsNotTextsIsRefusedByName) {
    struct Case {
        nlohmann::json fields;
        std::string message;
    };
    const Case cases[] = {
        {{{"Texts", 3}}, "Texts must be an object of texts by key"},
        {{{"Texts", {{"hud.paused", 3}}}}, "Texts: \"hud.paused\" must be a text"},
    };
    for (const Case& c : cases) {
        Engine engine(MakeNullPlatform(), {});
        RegisterGameComponents(engine.Templates().Registry());
        std::string error;
        const nlohmann::json node = {{"name", "Text"}, {"components", {{{"type", "GameText"}}}}};
        nlohmann::json withFields = node;
        for (const auto& [k, v] : c.fields.items()) withFields["components"][0][k] = v;
        EXPECT_EQ(engine.Templates().InstantiateJson(engine.GetScene(), withFields, nullptr, &error), nullptr);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace brv::testing

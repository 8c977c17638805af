// A scroll panel shows and takes touches only inside itself, and a drag scrolls its content.
#include "UiTestScene.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiInputRouter.h"
#include "engine/ui/UiScrollPanel.h"

namespace brv::test {
namespace {

using Kind = InputEvent::Kind;

// Ten rows of 40 in a view 100 tall: 300 to scroll. Rows are buttons.
struct List : UiTestScene {
    List() {
        std::vector<nlohmann::json> rows;
        for (int i = 0; i < 10; ++i)
            rows.push_back(Node("Row 0" + std::to_string(i), {{"type", "UiButton"}, {"size", {300, 40}}}));
        Canvas({Node("View", {{"type", "UiScrollPanel"}, {"anchor", "bottomLeft"}, {"position", {100, 100}}, {"size", {300, 100}}},
                     {Node("Rows", {{"type", "UiTable"}, {"anchor", "topLeft"}, {"spacing", {0, 0}}}, rows)})});
        scene.FindAny("Canvas/View/Rows/Row 01")->AddComponent<MessageLog>();
    }
    UiScrollPanel& View() { return *Get<UiScrollPanel>("Canvas/View"); }
};

TEST(UiScroll, ChildrenOutsideTheViewAreClippedAndCannotBeTouched) {
    List t;
    EXPECT_EQ(t.RectOf("Canvas/View/Rows/Row 00").min, glm::vec2(100, 160));
    const UiRect hidden = t.RectOf("Canvas/View/Rows/Row 03");
    EXPECT_EQ(hidden.min, glm::vec2(100, 40));
    EXPECT_EQ(UiInputRouter::HitTest(t.ui.Shown(), hidden.Centre()), nullptr);
    EXPECT_EQ(UiInputRouter::HitTest(t.ui.Shown(), {250, 180}), t.Get("Canvas/View/Rows/Row 00"));

    UiDrawList list;
    t.ui.Draw(t.scene, t.screen, list);
    const auto clipped = std::find_if(list.layers.begin(), list.layers.end(), [](const UiLayer& l) { return l.clipped; });
    ASSERT_NE(clipped, list.layers.end());
    EXPECT_EQ(clipped->clip, glm::vec4(100, 100, 300, 100));
    EXPECT_EQ(clipped->sprites.size(), 10u * 9u * 6u);  // every row, by nine slices, for the scissor to cut
}

TEST(UiScroll, ADragScrollsUpToTheEndOfTheContentAndClicksNothing) {
    List t;
    t.Frame({Mouse(Kind::MouseDown, {250, 150})});  // on Row 01
    t.Frame({Mouse(Kind::MouseMove, {250, 250})});
    EXPECT_FLOAT_EQ(t.View().scroll.y, 100.0f);
    EXPECT_FALSE(t.Get<UiButton>("Canvas/View/Rows/Row 01")->pressed);
    EXPECT_EQ(t.RectOf("Canvas/View/Rows/Row 03").min, glm::vec2(100, 140));
    t.Frame({Mouse(Kind::MouseMove, {250, 900})});
    EXPECT_FLOAT_EQ(t.View().scroll.y, 300.0f);
    EXPECT_EQ(t.RectOf("Canvas/View/Rows/Row 09").min, glm::vec2(100, 100));
    t.Frame({Mouse(Kind::MouseUp, {250, 900})});
    t.Frame();
    EXPECT_EQ(t.scene.FindAny("Canvas/View/Rows/Row 01")->GetComponent<MessageLog>()->Count("OnClick"), 0);
    // A press that stays put still clicks the row under it.
    t.Frame({Mouse(Kind::MouseDown, {250, 110}), Mouse(Kind::MouseUp, {250, 110})});
    t.Frame();
    t.View().ScrollTo({0, 0});
    t.Frame({Mouse(Kind::MouseDown, {250, 150}), Mouse(Kind::MouseUp, {250, 150})});
    t.Frame();
    EXPECT_EQ(t.scene.FindAny("Canvas/View/Rows/Row 01")->GetComponent<MessageLog>()->Count("OnClick"), 1);
}

}  // namespace
}  // namespace brv::test

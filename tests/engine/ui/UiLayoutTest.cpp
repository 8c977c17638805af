// Anchored rectangles hold on every screen shape, and tables order their children by name.
#include "UiTestScene.h"

#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiLabel.h"

namespace brv::test {
namespace {

// `expected` packs the lower left corner in x and y, then the width and height, all in screen
// pixels with y growing upwards.
void ExpectRect(const UiRect& r, glm::vec4 expected, const std::string& what) {
    EXPECT_NEAR(r.min.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(r.min.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(r.size.x, expected.z, 0.01f) << what;
    EXPECT_NEAR(r.size.y, expected.w, 0.01f) << what;
}

TEST(UiLayout, AnchorsHoldAtEveryScreenShape) {
    UiTestScene t;
    t.Canvas({Node("TopRight", {{"type", "UiPanel"}, {"anchor", "topRight"}, {"position", {-10, -10}}, {"size", {100, 50}}}),
              Node("BottomLeft", {{"type", "UiPanel"}, {"anchor", "bottomLeft"}, {"position", {10, 10}}, {"size", {100, 50}}}),
              Node("Centre", {{"type", "UiPanel"}, {"anchor", "center"}, {"size", {100, 50}}}),
              Node("Top", {{"type", "UiPanel"}, {"anchor", "top"}, {"position", {0, -10}}, {"size", {100, 50}}}),
              Node("Fill", {{"type", "UiPanel"}, {"anchor", "stretch"}, {"size", {-40, -40}}})});
    // The canvas scales its 1280x720 reference by the shorter side: 1, 1.5, 1 and 768/720.
    const float k = 768.0f / 720.0f;
    struct Case {
        glm::ivec2 screen;
        const char* widget;
        glm::vec4 rect;
    };
    // Offsets and sizes are scaled first, then measured from the anchor. TopRight at 1920x1080 has
    // a scale of 1.5: 100x50 becomes 150x75 and the offset of 10 becomes 15, so x is 1920 - 15 -
    // 150 = 1755 and y is 1080 - 15 - 75 = 990. For Fill the size is added to the parent's: -40
    // becomes -60, so the width is 1860 with 30 left on each side.
    const Case cases[] = {
        {{1280, 720}, "TopRight", {1170, 660, 100, 50}},
        {{1280, 720}, "BottomLeft", {10, 10, 100, 50}},
        {{1280, 720}, "Centre", {590, 335, 100, 50}},
        {{1280, 720}, "Top", {590, 660, 100, 50}},
        {{1280, 720}, "Fill", {20, 20, 1240, 680}},
        {{1920, 1080}, "TopRight", {1755, 990, 150, 75}},
        {{1920, 1080}, "BottomLeft", {15, 15, 150, 75}},
        {{1920, 1080}, "Centre", {885, 502.5f, 150, 75}},
        {{1920, 1080}, "Fill", {30, 30, 1860, 1020}},
        {{720, 1280}, "TopRight", {610, 1220, 100, 50}},
        {{720, 1280}, "BottomLeft", {10, 10, 100, 50}},
        {{720, 1280}, "Centre", {310, 615, 100, 50}},
        {{720, 1280}, "Top", {310, 1220, 100, 50}},
        {{720, 1280}, "Fill", {20, 20, 680, 1240}},
        {{1024, 768}, "TopRight", {1024 - 110 * k, 768 - 60 * k, 100 * k, 50 * k}},
        {{1024, 768}, "BottomLeft", {10 * k, 10 * k, 100 * k, 50 * k}},
        {{1024, 768}, "Centre", {512 - 50 * k, 384 - 25 * k, 100 * k, 50 * k}},
        {{1024, 768}, "Fill", {20 * k, 20 * k, 1024 - 40 * k, 768 - 40 * k}},
    };
    for (const Case& c : cases) {
        // RectOf lays the scene out for t.screen before it reads the rectangle, so the screen has
        // to be set first.
        t.screen = c.screen;
        ExpectRect(t.RectOf(std::string("Canvas/") + c.widget), c.rect,
                   std::string(c.widget) + " at " + std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
    }
}

TEST(UiLayout, MatchBlendsTheWidthAndHeightRatios) {
    UiCanvas canvas;
    canvas.scaleMode = UiCanvas::ScaleMode::Match;
    canvas.match = 0.0f;
    EXPECT_FLOAT_EQ(canvas.ScaleFor({720, 1280}), 720.0f / 1280.0f);
    canvas.match = 1.0f;
    EXPECT_FLOAT_EQ(canvas.ScaleFor({720, 1280}), 1280.0f / 720.0f);
    canvas.match = 0.5f;
    // The blend is geometric: the ratios are 2560/1280 = 2 and 720/720 = 1, and halfway lies
    // sqrt(2 * 1), about 1.414, where a plain average would give 1.5.
    EXPECT_NEAR(canvas.ScaleFor({2560, 720}), std::sqrt(2.0f), 1e-5f);
}

TEST(UiLayout, ChildrenSitInTheirParentsRectangleAndScaleWithIt) {
    UiTestScene t;
    t.Canvas({Node("Panel", {{"type", "UiPanel"}, {"anchor", "bottomLeft"}, {"position", {100, 100}}, {"size", {400, 300}}, {"scale", 2}},
                   {Node("Corner", {{"type", "UiPanel"}, {"anchor", "topRight"}, {"position", {-10, -10}}, {"size", {50, 20}}})})});
    // The panel grows about its pivot (bottom left); its child's units are twice as big too.
    ExpectRect(t.RectOf("Canvas/Panel"), {100, 100, 800, 600}, "panel");
    // Measured from the panel's top right corner at (900, 700): the offset of 10 doubles to 20 and
    // the size to 100x40, so min is 900 - 20 - 100 = 780 and 700 - 20 - 40 = 640.
    ExpectRect(t.RectOf("Canvas/Panel/Corner"), {900 - 120, 700 - 60, 100, 40}, "corner");
}

TEST(UiLayout, LabelsWithoutASizeTakeTheirPrintedSize) {
    UiTestScene t;
    t.Canvas({Node("Text", {{"type", "UiLabel"}, {"anchor", "topLeft"}, {"text", "Café au lait"}, {"fontSize", 30}}),
              Node("Wrapped", {{"type", "UiLabel"}, {"anchor", "topLeft"}, {"text", "Café au lait"}, {"fontSize", 30},
                               {"lineWidth", 120}})});
    UiLabel* label = t.Get<UiLabel>("Canvas/Text");
    ASSERT_NE(label, nullptr);
    const glm::vec2 printed = label->PrintedSize();
    // Guards the wrapping checks below: only text wider than the lineWidth of 120 has to break.
    EXPECT_GT(printed.x, 120.0f);
    ExpectRect(t.RectOf("Canvas/Text"), {0, 720 - printed.y, printed.x, printed.y}, "label");
    // The scale is now 1080/720 = 1.5, for the wrapped label too; `printed` stays in canvas units.
    t.screen = {1920, 1080};
    ExpectRect(t.RectOf("Canvas/Text"), {0, 1080 - printed.y * 1.5f, printed.x * 1.5f, printed.y * 1.5f}, "label, larger");
    const UiRect wrapped = t.RectOf("Canvas/Wrapped");
    const size_t lines = t.Get<UiLabel>("Canvas/Wrapped")->Layout().lines.size();
    EXPECT_GE(lines, 2u);
    EXPECT_LE(wrapped.size.x, 120.0f * 1.5f);
    // Both labels use font size 30, so `printed.y` is the height of one line and the wrapped label
    // is that height times its line count.
    EXPECT_NEAR(wrapped.size.y, printed.y * 1.5f * float(lines), 0.01f);
}

// The box gives the width, wrapping at that width gives the number of lines, and the lines give
// the height. RectOf is called just once, so a single layout has to settle all three.
TEST(UiLayout, AStretchedLabelWrapsAtItsWidthFromTheFirstLayout) {
    UiTestScene t;
    t.Canvas({Node("Box", {{"type", "UiPanel"}, {"anchor", "bottomLeft"}, {"size", {200, 400}}},
                   {Node("Body", {{"type", "UiLabel"}, {"anchor", "stretchTop"}, {"size", {-20, 0}}, {"fontSize", 20},
                                  {"text", "Une phrase assez longue pour tenir sur plusieurs lignes."}})})});
    const UiRect body = t.RectOf("Canvas/Box/Body");
    const UiLabel* label = t.Get<UiLabel>("Canvas/Box/Body");
    // The stretched axis adds its -20 to the box's 200, while the 0 leaves the height to the text.
    // The canvas scale is 1 here, so printed and screen sizes compare directly.
    EXPECT_EQ(body.size.x, 180.0f);
    EXPECT_GE(label->Layout().lines.size(), 3u);
    EXPECT_NEAR(body.size.y, label->PrintedSize().y, 0.01f);
    EXPECT_LE(label->PrintedSize().x, 180.0f);
}

TEST(UiLayout, TablesLayTheirChildrenOutInNameOrder) {
    UiTestScene t;
    auto cell = [](const char* name) { return Node(name, {{"type", "UiPanel"}, {"size", {100, 40}}}); };
    t.Canvas({Node("Grid", {{"type", "UiTable"}, {"anchor", "topLeft"}, {"columns", 2}, {"spacing", {10, 5}}},
                   {cell("Charlie"), cell("Alpha"), cell("Delta"), cell("Bravo")})});
    // Left to right, then down: Alpha, Bravo / Charlie, Delta.
    ExpectRect(t.RectOf("Canvas/Grid/Alpha"), {0, 680, 100, 40}, "Alpha");
    // The second column starts at 100 + 10 = 110. The top row sits at 720 - 40 = 680 and the next
    // at 680 - 5 - 40 = 635.
    ExpectRect(t.RectOf("Canvas/Grid/Bravo"), {110, 680, 100, 40}, "Bravo");
    ExpectRect(t.RectOf("Canvas/Grid/Charlie"), {0, 635, 100, 40}, "Charlie");
    ExpectRect(t.RectOf("Canvas/Grid/Delta"), {110, 635, 100, 40}, "Delta");
    // A hidden child leaves no gap.
    t.scene.FindAny("Canvas/Grid/Alpha")->SetActive(false);
    ExpectRect(t.RectOf("Canvas/Grid/Bravo"), {0, 680, 100, 40}, "Bravo without Alpha");
    // The RectOf call above has laid the scene out again since Alpha was hidden; `shown` is only
    // meaningful after that.
    EXPECT_FALSE(t.Get("Canvas/Grid/Alpha")->placement.shown);
}

TEST(UiLayout, TableRowsOfDifferentHeightsStackWithoutOverlapping) {
    // Lines of a list: a spacer, a header, two lines of names; each row as tall as its child.
    UiTestScene t;
    auto line = [](const char* name, float height) { return Node(name, {{"type", "UiPanel"}, {"size", {300, height}}}); };
    t.Canvas({Node("List", {{"type", "UiTable"}, {"anchor", "topLeft"}, {"spacing", {0, 10}}},
                   {line("1", 24), line("2", 30), line("3", 48), line("4", 24)})});
    ExpectRect(t.RectOf("Canvas/List/1"), {0, 696, 300, 24}, "spacer");
    // Each row drops by the gap and its own height: 696 - 10 - 30 = 656, then 656 - 10 - 48 = 598,
    // then 598 - 10 - 24 = 564.
    ExpectRect(t.RectOf("Canvas/List/2"), {0, 656, 300, 30}, "header");
    ExpectRect(t.RectOf("Canvas/List/3"), {0, 598, 300, 48}, "names");
    ExpectRect(t.RectOf("Canvas/List/4"), {0, 564, 300, 24}, "next spacer");
}

TEST(UiLayout, AuthoringMistakesAreRefused) {
    for (const char* bad : {R"({"type": "UiLabel", "fontsize": 20})", R"({"type": "UiPanel", "anchor": "middle"})",
                            R"({"type": "UiSprite", "sprite": "no such sprite"})", R"({"type": "UiSlider", "minValue": 2, "maxValue": 1})",
                            R"({"type": "UiPanel", "color": "red"})"}) {
        UiTestScene t;
        std::string error;
        const nlohmann::json root = {{"name", "Canvas"},
                                     {"components", {{{"type", "UiCanvas"}}}},
                                     {"children", {Node("W", nlohmann::json::parse(bad))}}};
        // InstantiateJson is called directly because UiTestScene::Canvas expects success. The
        // canvas around the widget is the same each time, and one bad child refuses the whole
        // tree, so the root comes back null.
        EXPECT_EQ(t.templates.InstantiateJson(t.scene, root, nullptr, &error), nullptr) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
}  // namespace brv::test

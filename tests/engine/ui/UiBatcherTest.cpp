// Sprites keep their corners when stretched, and filled sprites cover the share they are filled to.
#include "UiTestScene.h"

#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiBatcher.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiPanel.h"

#include <cmath>

namespace brv::test {
namespace {

float Area(const std::vector<UiVertex>& triangles) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const glm::vec2 a = triangles[i].position, b = triangles[i + 1].position, c = triangles[i + 2].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

struct Batch {
    UiTestScene t;
    UiDrawList list;
    UiBatcher batcher{list, SpriteAtlas::Default(), UiFont::Default()};
    Batch() {
        t.Canvas({Node("W", {{"type", "UiPanel"}})});
        t.ui.Layout(t.scene, t.screen);
        batcher.Begin(*t.Get("Canvas/W"));
    }
    std::vector<UiVertex>& Sprites() { return list.layers.back().sprites; }
};

TEST(UiBatcher, NineSlicesKeepTheCornersAtTheirSize) {
    Batch b;
    const SpriteInfo& frame = *SpriteAtlas::Default().Find("frame");
    b.batcher.Sprite(frame, {{100, 100}, {300, 80}}, glm::vec4(1), 1.0f);
    ASSERT_EQ(b.Sprites().size(), 9u * 6u);
    // The first quad is the bottom left corner: as big as the sprite's border, whatever the stretch.
    const UiVertex& lo = b.Sprites()[0];
    const UiVertex& hi = b.Sprites()[2];
    EXPECT_EQ(lo.position, glm::vec2(100, 100));
    EXPECT_EQ(hi.position, glm::vec2(100 + frame.border.x, 100 + frame.border.y));
    EXPECT_NEAR(Area(b.Sprites()), 300.0f * 80.0f, 0.5f);
    // Too small for two borders, the corners shrink to fit rather than overlap.
    b.Sprites().clear();
    b.batcher.Sprite(frame, {{0, 0}, {20, 20}}, glm::vec4(1), 1.0f);
    EXPECT_NEAR(Area(b.Sprites()), 400.0f, 0.01f);
    EXPECT_EQ(b.Sprites()[2].position, glm::vec2(10, 10));
}

TEST(UiBatcher, FilledSpritesCoverTheirShare) {
    const SpriteInfo& disc = *SpriteAtlas::Default().Find("disc");
    // The amount is of the turn: a square is filled in proportion only at its corners and edges.
    for (float amount : {0.0f, 0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.0f}) {
        Batch b;
        b.batcher.FillRadial(disc, {{0, 0}, {100, 100}}, glm::vec4(1), amount);
        EXPECT_NEAR(Area(b.Sprites()), 10000.0f * amount, 0.5f) << amount;
    }
    Batch tenth;  // a tenth of a turn is the triangle up to 36 degrees right of the top
    tenth.batcher.FillRadial(disc, {{0, 0}, {100, 100}}, glm::vec4(1), 0.1f);
    EXPECT_NEAR(Area(tenth.Sprites()), 0.5f * 50.0f * 50.0f * std::tan(glm::radians(36.0f)), 0.5f);
    Batch b;
    b.batcher.FillHorizontal(disc, {{0, 0}, {200, 50}}, glm::vec4(1), 0.3f, 1.0f);
    EXPECT_NEAR(Area(b.Sprites()), 60.0f * 50.0f, 0.01f);
}

}  // namespace
}  // namespace brv::test

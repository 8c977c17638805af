/*
 * Checks how strongly things of each look role stand out from what surrounds them. The measuring
 * tests paint an RGB picture and a mask of the same size, where a role's key colour marks its
 * pixels, and MeasureLook turns the two into pixel counts, brightness, contrast and colour
 * distance per role. The last test covers MakeLookMaskFrame, which turns a RenderFrame into one
 * that draws such a mask.
 */
#include "engine/render/LookMeasure.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

// A picture of `grey` everywhere with a square of `inside` at its centre, and its mask with
// the square keyed as `role`.
struct LookMeasureCase {
    const char* what;
    uint8_t grey, inside;
    float lowest, highest;  // the contrast's bounds
};

// Both buffers hold three bytes per pixel, row by row: in a picture 40 wide, pixel (15, 10) starts
// at byte (10 * 40 + 15) * 3 = 1245. They must have the same size, and the square must lie inside
// the picture.
void PaintLookSquare(std::vector<uint8_t>& rgb, std::vector<uint8_t>& mask, glm::ivec2 size, glm::ivec2 from,
                     int side, uint8_t value, glm::vec3 key) {
    for (int y = from.y; y < from.y + side; ++y)
        for (int x = from.x; x < from.x + side; ++x) {
            const size_t i = (size_t(y) * size_t(size.x) + size_t(x)) * 3;
            rgb[i] = rgb[i + 1] = rgb[i + 2] = value;
            for (int c = 0; c < 3; ++c) mask[i + size_t(c)] = uint8_t(key[c] * 255.0f);
        }
}

TEST(LookMeasureTest, ContrastOfASilhouetteAgainstItsRing) {
    const glm::ivec2 size{40, 30};
    // The ratio (a - b) / (a + b) fits these bounds: 4 / 44 = 0.09 for 24 on 20, and 180 / 220 =
    // 0.82 for 200 on 20. Swapping light and dark keeps the bounds, so the sign of the difference
    // must not matter.
    for (const LookMeasureCase& c : {LookMeasureCase{"dark on dark", 20, 24, 0.0f, 0.12f},
                                     LookMeasureCase{"bright on dark", 20, 200, 0.8f, 0.9f},
                                     LookMeasureCase{"dark on bright", 200, 20, 0.8f, 0.9f},
                                     LookMeasureCase{"the same", 90, 90, 0.0f, 0.0f}}) {
        std::vector<uint8_t> rgb(size_t(size.x * size.y) * 3, c.grey), mask(rgb.size(), 0);
        PaintLookSquare(rgb, mask, size, {15, 10}, 10, c.inside, LookMaskColor(LookRole::Hazard));
        const LookMeasure m = MeasureLook(rgb, mask, size, 3);
        const RoleContrast& hazard = m.roles[size_t(LookRole::Hazard)];
        EXPECT_EQ(hazard.pixels, 100) << c.what;
        EXPECT_EQ(hazard.surroundPixels, 16 * 16 - 100) << c.what << ": a 3-pixel ring around the square";
        EXPECT_NEAR(hazard.luminance, c.inside, 0.5f) << c.what;
        EXPECT_NEAR(hazard.surround, c.grey, 0.5f) << c.what;
        EXPECT_GE(hazard.contrast, c.lowest) << c.what;
        EXPECT_LE(hazard.contrast, c.highest) << c.what;
        EXPECT_EQ(hazard.colorDistance > 1.0f, c.inside != c.grey) << c.what << ": grey on grey differs in lightness alone";
        EXPECT_EQ(m.roles[size_t(LookRole::Critter)].pixels, 0) << c.what;
    }
}

TEST(LookMeasureTest, TheRingLeavesOutOtherRolesAndTheMeanCoversTheWholePicture) {
    const glm::ivec2 size{20, 10};
    std::vector<uint8_t> rgb(size_t(size.x * size.y) * 3, 0), mask(rgb.size(), 0);
    PaintLookSquare(rgb, mask, size, {5, 3}, 4, 250, LookMaskColor(LookRole::Critter));
    // A pick-up touching the critter's right side is no part of its surroundings.
    PaintLookSquare(rgb, mask, size, {9, 3}, 4, 250, LookMaskColor(LookRole::Pickup));
    const LookMeasure m = MeasureLook(rgb, mask, size, 1);
    const RoleContrast& critter = m.roles[size_t(LookRole::Critter)];
    EXPECT_EQ(critter.pixels, 16);
    // The ring makes a 6 by 6 square, less the critter's 16 pixels and the 4 of the pick-up beside
    // it. Counting those four would raise the surround from 0 to 4 * 250 / 20 = 50.
    EXPECT_EQ(critter.surroundPixels, 6 * 6 - 16 - 4);
    EXPECT_FLOAT_EQ(critter.surround, 0.0f);
    EXPECT_FLOAT_EQ(critter.contrast, 1.0f);
    // Here both squares count: 32 of 200 pixels at 250 make a mean of 40.
    EXPECT_NEAR(m.meanBrightness, 250.0f * 32 / 200, 0.01f);
    EXPECT_NE(m.ToJson().find("\"critter\":{\"pixels\":16"), std::string::npos) << m.ToJson();
    EXPECT_EQ(m.ToJson().find("hazard"), std::string::npos) << "a role that does not show is left out";
}

TEST(LookMeasureTest, HueSeparatesWhatBrightnessDoesNot) {
    const glm::ivec2 size{20, 20};
    std::vector<uint8_t> rgb(size_t(size.x * size.y) * 3, 0), mask(rgb.size(), 0);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = rgb[i + 1] = rgb[i + 2] = 120;  // grey stone
    // The helper paints only greys, so this call is there for the mask, and the loop below writes
    // the green over its zeros.
    PaintLookSquare(rgb, mask, size, {6, 6}, 8, 0, LookMaskColor(LookRole::Critter));
    for (int y = 6; y < 14; ++y)
        for (int x = 6; x < 14; ++x) {  // a green of about the stone's luminance
            uint8_t* p = &rgb[(size_t(y) * size_t(size.x) + size_t(x)) * 3];
            p[0] = 60, p[1] = 142, p[2] = 40;
        }
    const RoleContrast critter = MeasureLook(rgb, mask, size, 2).roles[size_t(LookRole::Critter)];
    // With Rec. 709 weights the green comes to about 117 against the stone's 120, so brightness
    // barely separates them.
    EXPECT_LT(critter.contrast, 0.05f);
    EXPECT_GT(critter.colorDistance, 30.0f);
}

TEST(LookMeasureTest, TheMaskFrameKeysEachRoleAndHidesTheRest) {
    RenderFrame frame;
    frame.fog.enabled = true;
    frame.particles.push_back({});
    auto add = [&frame](LookRole role, float alpha) {
        DrawItem item;
        item.material.look = role;
        item.material.color = {0.3f, 0.3f, 0.3f, alpha};
        item.material.texture = "stone";
        item.material.emissive = glm::vec3(1.0f);
        frame.items.push_back(item);
    };
    add(LookRole::Scenery, 1.0f);
    add(LookRole::Scenery, 0.4f);  // glass of the scenery: hides nothing
    add(LookRole::Critter, 0.5f);  // a see-through critter still counts
    add(LookRole::Hazard, 1.0f);
    const RenderFrame mask = MakeLookMaskFrame(frame);
    // Opaque scenery stays, in black, so it can still cover what is behind it. The see-through
    // critter stays as well, but with alpha 1, which keeps its key from blending with another
    // colour.
    ASSERT_EQ(mask.items.size(), 3u);
    EXPECT_EQ(glm::vec3(mask.items[0].material.color), glm::vec3(0.0f));
    EXPECT_EQ(mask.items[1].material.color, glm::vec4(LookMaskColor(LookRole::Critter), 1.0f));
    EXPECT_EQ(mask.items[2].material.color, glm::vec4(LookMaskColor(LookRole::Hazard), 1.0f));
    // Lighting, a texture or a glow would shift pixels away from the exact key colour.
    for (const DrawItem& item : mask.items) {
        EXPECT_TRUE(item.material.unlit);
        EXPECT_TRUE(item.material.texture.empty());
        EXPECT_EQ(item.material.emissive, glm::vec3(0.0f));
    }
    EXPECT_FALSE(mask.fog.enabled);
    EXPECT_TRUE(mask.particles.empty());
}

}  // namespace
}  // namespace brv

/*
 * Covers two choices of point lights: the few kept for a frame and those that affect one drawn
 * object. Both weigh a light's range against its distance, so a distant light with a long reach
 * can beat a near one.
 */
#include "engine/desktop/LightSelection.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

PointLight Light(glm::vec3 position, float range, float intensity = 1.0f) {
    PointLight l;
    l.position = position;
    l.range = range;
    l.intensity = intensity;
    return l;
}

TEST(LightSelectionTest, KeepsTheLightsReachingClosestToTheCamera) {
    std::vector<PointLight> lights;
    for (int i = 0; i < 20; ++i) lights.push_back(Light({0, 0, float(i * 10)}, 5.0f));
    lights.push_back(Light({0, 0, 1000}, 2000.0f));  // far away but reaching everything
    lights.push_back(Light({0, 0, 1}, 5.0f, 0.0f));  // switched off
    // Ranked by distance minus range: 1000 - 2000 = -1000, then -5, 5 and 15 for z = 0, 10 and 20.
    // The switched-off light would score -4 and push z = 20 out.
    std::vector<PointLight> kept = SelectFrameLights(lights, {0, 0, 0}, 4);
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_FLOAT_EQ(kept[0].position.z, 1000.0f);
    EXPECT_FLOAT_EQ(kept[1].position.z, 0.0f);
    EXPECT_FLOAT_EQ(kept[3].position.z, 20.0f);
    EXPECT_EQ(SelectFrameLights(lights, {0, 0, 0}, 100).size(), 21u);
}

TEST(LightSelectionTest, ADrawSeesOnlyLightsWhoseRangeTouchesIt) {
    std::vector<PointLight> lights{Light({0, 0, 0}, 2.0f), Light({10, 0, 0}, 2.0f), Light({4, 0, 0}, 1.5f)};
    // Touching means distance <= range + radius: 3 <= 3.2 and 1 <= 2.7 pass, 7 <= 3.2 doesn't. The
    // results are indices into lights.
    EXPECT_EQ(LightsTouchingSphere(lights, {3, 0, 0}, 1.2f), (std::vector<int>{0, 2}));
    EXPECT_EQ(LightsTouchingSphere(lights, {7, 0, 0}, 0.5f), std::vector<int>{});
}

}  // namespace
}  // namespace brv

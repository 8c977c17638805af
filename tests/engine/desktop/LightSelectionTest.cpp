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

TEST(LightSelectionTest, ADrawKeepsItsStrongestLightsUpToTheLimit) {
    std::vector<PointLight> lights{
        Light({0, 0, 2}, 10.0f),        // near: strong
        Light({0, 0, 8}, 10.0f),        // farther: weaker
        Light({0, 0, 30}, 10.0f),       // out of reach
        Light({0, 0, 8}, 10.0f, 3.0f),  // as far, but three times as bright
        Light({0, 0, 2}, 10.0f, 0.0f),  // switched off
    };
    struct Case {
        int limit;
        std::vector<int> chosen;
    };
    for (const Case& c : std::vector<Case>{{0, {}}, {1, {0}}, {2, {0, 3}}, {3, {0, 3, 1}}, {8, {0, 3, 1}}}) {
        int chosen[8] = {};
        const int n = StrongestLightsOnSphere(lights, {0, 0, 0}, 1.0f, c.limit, chosen, {0, 0, 0});
        EXPECT_EQ(std::vector<int>(chosen, chosen + n), c.chosen) << "limit " << c.limit;
    }
    // A wall reached fully by two lights gets the one nearer the viewer first.
    std::vector<PointLight> alongWall{Light({0, 0, 8}, 10.0f), Light({0, 0, -8}, 10.0f)};
    int first = -1;
    ASSERT_EQ(StrongestLightsOnSphere(alongWall, {0, 0, 0}, 10.0f, 1, &first, {0, 2, -9}), 1);
    EXPECT_EQ(first, 1);
    ASSERT_EQ(StrongestLightsOnSphere(alongWall, {0, 0, 0}, 10.0f, 1, &first, {0, 2, 9}), 1);
    EXPECT_EQ(first, 0);
    // A light inside the sphere gives its full brightness; one just out of reach nothing.
    EXPECT_FLOAT_EQ(LightStrengthOnSphere(Light({0, 0, 0.5f}, 4.0f, 2.0f), {0, 0, 0}, 1.0f), 2.0f);
    EXPECT_EQ(LightStrengthOnSphere(Light({0, 0, 5.1f}, 4.0f), {0, 0, 0}, 1.0f), 0.0f);
}

}  // namespace
}  // namespace brv

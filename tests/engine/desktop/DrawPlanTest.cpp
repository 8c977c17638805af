/*
 * Builds small frames by hand, runs DrawPlan::Build on them and checks the plan that comes out.
 * PlanItem stores a label in the material's name and Names reads those labels back through the
 * planned draws, so an expected order can be written as a list of words. The tests cover what is
 * dropped and how the rest is sorted, which lights each draw gets, and how repeated items are
 * gathered into runs.
 */
#include "engine/desktop/DrawPlan.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brv {
namespace {

// The matrix is translation times scale, so the scale applies first and leaves the position alone:
// an item at z 40 with scale 2 is still centred at z 40. An alpha between 0 and 1 sends the item
// to the blended list instead of the opaque one.
DrawItem PlanItem(const std::string& name, glm::vec3 position, float scale, float alpha = 1.0f) {
    DrawItem item;
    item.shape = MeshShape::Sphere;
    item.model = glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(scale));
    item.material.name = name;
    item.material.color.a = alpha;
    return item;
}

std::vector<std::string> Names(const std::vector<PlannedDraw>& draws) {
    std::vector<std::string> names;
    for (const PlannedDraw& d : draws) names.push_back(d.item->material.name);
    return names;
}

// The camera at the origin looks North (+z).
TEST(DrawPlanTest, SendsWhatIsSeenOpaqueFrontToBackAndSeeThroughBackToFront) {
    RenderFrame frame;
    frame.camera.position = {0, 0, 0};
    frame.camera.fieldOfView = 60.0f;
    frame.items = {
        PlanItem("far", {0, 0, 40}, 2.0f),
        PlanItem("near", {0, 0, 5}, 1.0f),
        PlanItem("behind", {0, 0, -5}, 1.0f),
        PlanItem("speck", {0, 0, 200}, 0.1f),     // a tenth of a pixel across at 720 pixels
        PlanItem("pebble", {0, 0, 30}, 0.1f),     // about two pixels: kept
        PlanItem("glass near", {1, 0, 6}, 1.0f, 0.5f),
        PlanItem("glass far", {-1, 0, 20}, 1.0f, 0.5f),
        PlanItem("invisible", {0, 0, 10}, 1.0f, 0.0f),
        PlanItem("mid", {2, 0, 12}, 1.0f),
    };
    DrawPlan plan;
    plan.Build(frame, 16.0f / 9.0f, 720.0f, 2, nullptr);
    // Depth decides here, not the order of insertion: the distances are 5, about 12.2, 30 and 40.
    // The blended list below runs the other way, about 20 before about 6, so that nearer glass is
    // laid over what is behind it.
    EXPECT_EQ(Names(plan.opaque), (std::vector<std::string>{"near", "mid", "pebble", "far"}));
    EXPECT_EQ(Names(plan.blended), (std::vector<std::string>{"glass far", "glass near"}));
    EXPECT_TRUE(plan.casters.empty()) << "no shadow map, no casters";
}

TEST(DrawPlanTest, EachDrawGetsItsOwnLightsAndUnlitOnesNone) {
    RenderFrame frame;
    frame.camera.position = {0, 0, 0};
    PointLight left, right;
    left.position = {-6, 0, 10};
    right.position = {6, 0, 10};
    left.range = right.range = 4.0f;
    frame.pointLights = {left, right};
    frame.items = {PlanItem("left", {-5, 0, 10}, 1.0f), PlanItem("right", {5, 0, 10}, 1.0f),
                   PlanItem("between", {0, 0, 10}, 1.0f), PlanItem("glow", {-5, 0, 11}, 1.0f)};
    // This item sits about 1.4 from the left light, well within its range of 4, so a light count
    // of 0 can only come from the unlit flag.
    frame.items[3].material.unlit = true;
    DrawPlan plan;
    plan.Build(frame, 1.0f, 500.0f, 4, nullptr);
    // Without this count the loop below would also pass on an empty plan.
    ASSERT_EQ(plan.opaque.size(), 4u);
    for (const PlannedDraw& d : plan.opaque) {
        const std::string& name = d.item->material.name;
        if (name == "glow") {
            EXPECT_TRUE(d.unlit);
            EXPECT_EQ(d.lightCount, 0);
        } else if (name == "between") {
            // Each light is 6 away, while its range of 4 plus the sphere's radius of 0.5 reaches
            // only 4.5.
            EXPECT_EQ(d.lightCount, 0) << "both lights fall short of it";
        } else {
            ASSERT_EQ(d.lightCount, 1) << name;
            // The draw holds indices into plan.frameLights, not into frame.pointLights, so the
            // light is recognised by its position.
            EXPECT_FLOAT_EQ(plan.frameLights[size_t(d.lights[0])].position.x, name == "left" ? -6.0f : 6.0f);
        }
    }
}

// Coins down a corridor go out as one run wherever they fall in the depth order; one near a
// different light, one of another colour and a merged mesh each stand alone.
TEST(DrawPlanTest, RepeatsShareARunAtTheirNearestMembersPlace) {
    RenderFrame frame;
    frame.camera.position = {0, 0, 0};
    PointLight near, far;
    near.position = {0, 0, 4};
    far.position = {0, 0, 30};
    near.range = far.range = 6.0f;
    frame.pointLights = {near, far};
    frame.items = {PlanItem("coin", {0, 0, 3}, 0.5f),   PlanItem("wall", {1, 0, 4}, 1.0f),
                   PlanItem("coin", {0.5f, 0, 5}, 0.5f), PlanItem("coin", {-0.5f, 0, 6}, 0.5f),
                   PlanItem("red coin", {0, 0, 5.5f}, 0.5f), PlanItem("coin", {0, 0, 30}, 0.5f),
                   PlanItem("merged", {0, 0, 4.5f}, 1.0f)};
    frame.items[1].shape = MeshShape::Box;
    // Alpha stays 1, which keeps the red coin among the opaque draws.
    frame.items[4].material.color = {1, 0, 0, 1};
    auto built = std::make_shared<BuiltMesh>();
    built->radius = 1.0f;
    frame.items[6].mesh = built;
    frame.items.push_back(frame.items[6]);  // the same merged mesh twice is still two draws
    DrawPlan plan;
    plan.Build(frame, 1.0f, 500.0f, 1, nullptr);
    // By depth alone the coins at about 5 and 6 would come after the wall and the merged meshes.
    // They move up to join the coin at 3, whose light they share. The coin at 30 is reached only
    // by the other light and stays last.
    EXPECT_EQ(Names(plan.opaque),
              (std::vector<std::string>{"coin", "coin", "coin", "wall", "merged", "merged", "red coin", "coin"}));
    // Each number is the length of a run of neighbours in plan.opaque, in order: the first three
    // coins, then five single draws, eight in all.
    EXPECT_EQ(plan.opaqueRuns, (std::vector<int>{3, 1, 1, 1, 1, 1}));
    int sent = 0;
    for (int run : plan.opaqueRuns) sent += run;
    EXPECT_EQ(sent, int(plan.opaque.size()));
}

}  // namespace
}  // namespace brv

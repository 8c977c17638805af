/*
 * Checks the bone tree that poses and clips rely on: finding bones by name or path, refusing bones
 * that would spoil the tree, walking up through parents, and composing world matrices. Most tests
 * use the biped from the shared rig, whose bone constants serve as the expected indices. The pose
 * test builds its own three-bone chain so that its numbers can be worked out by hand.
 */
#include "engine/animation/Skeleton.h"

#include <gtest/gtest.h>

#include "AnimTestRig.h"
#include "engine/animation/Pose.h"

namespace brv {
namespace {

using namespace animtest;

// A path is matched from its end upwards, so it may start at any ancestor, but each name has to be
// the direct parent of the next. Names match whole: Elbow does not find RightElbow.
TEST(Skeleton, FindsBonesByNameOrPath) {
    const Skeleton s = MakeBiped();
    const struct {
        const char* query;
        int expected;
    } cases[] = {
        {"RightElbow", RightElbow},
        {"Hips", Hips},
        {"RightShoulder/RightElbow", RightElbow},
        {"Hips/Spine/RightShoulder/RightElbow", RightElbow},
        {"Spine/LeftShoulder", LeftShoulder},
        {"LeftThigh/RightElbow", -1},  // right name, wrong parent
        {"Root/Hips", -1},             // more path than there are ancestors
        {"Elbow", -1},
        {"", -1},
        {"/", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(s.FindBone(c.query), c.expected) << c.query;
    EXPECT_EQ(s.PathOf(RightHand), "Hips/Spine/RightShoulder/RightElbow/RightHand");
}

TEST(Skeleton, RefusesBonesThatWouldBreakLookupOrOrder) {
    Skeleton s = MakeBiped();
    const int before = s.BoneCount();
    EXPECT_EQ(s.AddBone("Hips", -1), -1);           // duplicate name
    // before is the index the new bone itself would get, so this also rules out a bone being its
    // own parent.
    EXPECT_EQ(s.AddBone("Tail", before), -1);       // parent must already exist
    EXPECT_EQ(s.AddBone("Tail", -2), -1);
    EXPECT_EQ(s.AddBone("", Hips), -1);
    EXPECT_EQ(s.AddBone("Tail/Tip", Hips), -1);     // would be read as a path
    EXPECT_EQ(s.BoneCount(), before);
    // The same name now succeeds and gets the first free index, which shows that the refused calls
    // left nothing behind.
    EXPECT_EQ(s.AddBone("Tail", Hips), before);
}

TEST(Skeleton, IsInHierarchyFollowsParents) {
    const Skeleton s = MakeBiped();
    EXPECT_TRUE(s.IsInHierarchy(RightHand, RightShoulder));
    EXPECT_TRUE(s.IsInHierarchy(RightHand, Hips));
    // A bone counts as part of its own hierarchy.
    EXPECT_TRUE(s.IsInHierarchy(RightElbow, RightElbow));
    EXPECT_FALSE(s.IsInHierarchy(RightShoulder, RightHand));  // not the other way
    EXPECT_FALSE(s.IsInHierarchy(LeftShin, Spine));           // a sibling branch
    EXPECT_FALSE(s.IsInHierarchy(LeftShin, -1));
    EXPECT_FALSE(s.IsInHierarchy(99, Hips));
}

TEST(Pose, WorldMatricesComposeParentsFirst) {
    Skeleton s;
    const int root = s.AddBone("Root", -1, At({0, 1, 0}, {0, 90, 0}));
    BoneTransform arm = At({0, 0, 2});
    arm.scale = glm::vec3(3.0f);
    const int upper = s.AddBone("Upper", root, arm);
    const int lower = s.AddBone("Lower", upper, At({0, 0, 1}));

    const std::vector<glm::mat4> world = Pose::Bind(s).WorldMatrices(s);
    ASSERT_EQ(world.size(), 3u);
    // Root turned to face East: its +z offsets point along +x; the scale of Upper stretches Lower's offset.
    EXPECT_NEAR(glm::distance(glm::vec3(world[upper][3]), glm::vec3(2, 1, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(glm::vec3(world[lower][3]), glm::vec3(5, 1, 0)), 0.0f, 1e-5f);
    // With w = 0 the translation drops out and only turn and scale remain. Lower has no scale of
    // its own; the 3 comes from Upper.
    EXPECT_NEAR(glm::distance(glm::vec3(world[lower] * glm::vec4(0, 0, 1, 0)), glm::vec3(3, 0, 0)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace brv

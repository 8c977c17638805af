/*
 * Checks how an Animator mixes several clips into one pose, by weight within a layer, by override
 * between layers, and by bone masks. Each test adds clips to the fixture's biped, starts or
 * weights them, and samples a pose to compare with hand-computed values. Most clips hold a
 * constant value, so the sampled number shows the weights directly and does not depend on the
 * clip's time.
 */
#include "engine/animation/Animator.h"

#include <gtest/gtest.h>

#include "AnimTestRig.h"
#include "engine/animation/ClipBuilder.h"

namespace brv {
namespace {

using namespace animtest;

// Holds Hips x at `x` and Spine's yaw at `yaw` degrees for the whole clip.
AnimationClip Hold(const char* name, float x, float yaw) {
    // A single key keeps its value for the whole clip, so only the weights can change the result.
    return ClipBuilder(name, 1.0f).Loop().Move("Hips", {{0, x}}, Axis::X).Rotate("Spine", {{0, yaw}}, Axis::Y).Build();
}

class AnimatorBlend : public ::testing::Test {
protected:
    // Starts from an empty pose on every call, so nothing carries over from an earlier sample.
    Pose Sampled() const {
        Pose pose;
        animator.Sample(pose);
        return pose;
    }
    Animator animator{MakeBiped()};
};

TEST_F(AnimatorBlend, CrossFadeHalfwayMixesBothClipsEvenly) {
    animator.AddClip(Hold("idle", 0.0f, 0.0f));
    animator.AddClip(Hold("run", 10.0f, 90.0f));
    animator.Play("idle");
    // The fade starts from the present weights: idle stays at 1 and run enters at 0, yet run
    // already counts as playing.
    animator.CrossFade("run", 0.4f);
    EXPECT_TRUE(animator.IsPlaying("run"));
    EXPECT_FLOAT_EQ(animator.GetWeight("run"), 0.0f);

    // 0.2 s of a 0.4 s fade is half, so Hips x is 0.5 * 0 + 0.5 * 10 = 5 and the Spine yaw lies
    // midway between 0 and 90.
    animator.Update(0.2f);
    EXPECT_NEAR(animator.GetWeight("idle"), 0.5f, 1e-5f);
    EXPECT_NEAR(animator.GetWeight("run"), 0.5f, 1e-5f);
    Pose pose = Sampled();
    EXPECT_NEAR(pose.locals[Hips].position.x, 5.0f, 1e-4f);
    EXPECT_TRUE(SameRotation(pose.locals[Spine].rotation, glm::vec3(0, 45, 0)));

    animator.Update(0.2f);
    EXPECT_FALSE(animator.IsPlaying("idle"));  // faded out, so stopped
    EXPECT_FLOAT_EQ(animator.GetWeight("run"), 1.0f);
    pose = Sampled();
    EXPECT_NEAR(pose.locals[Hips].position.x, 10.0f, 1e-4f);
    EXPECT_TRUE(SameRotation(pose.locals[Spine].rotation, glm::vec3(0, 90, 0)));
}

// CrossFade fades out only clips on the layer of its target. Here that is idle on layer 0, while
// wave on layer 1 keeps its full weight even after the 0.2 s fade is long over.
TEST_F(AnimatorBlend, CrossFadeLeavesOtherLayersAlone) {
    animator.AddClip(Hold("idle", 0.0f, 0.0f));
    animator.AddClip(Hold("run", 10.0f, 0.0f));
    animator.AddClip(Hold("wave", 0.0f, 30.0f));
    animator.SetLayer("wave", 1);
    animator.Play("idle");
    animator.Play("wave");
    animator.CrossFade("run", 0.2f);
    animator.Update(0.5f);
    EXPECT_TRUE(animator.IsPlaying("wave"));
    EXPECT_FLOAT_EQ(animator.GetWeight("wave"), 1.0f);
}

TEST_F(AnimatorBlend, WeightsWithinALayerAreNormalisedOnlyPastOne) {
    animator.AddClip(Hold("a", 10.0f, 0.0f));
    animator.AddClip(Hold("b", 20.0f, 0.0f));
    // Blend with a fade time of 0 sets the weight at once and, unlike Play, leaves the other clip
    // of the layer running. The weights sum to 2, so each is halved: (10 + 20) / 2 = 15.
    animator.Blend("a", 1.0f, 0.0f);
    animator.Blend("b", 1.0f, 0.0f);
    EXPECT_NEAR(Sampled().locals[Hips].position.x, 15.0f, 1e-4f);

    // Summing to less than one leaves the rest to the bind pose (x = 0): 0.25 * 10 + 0.25 * 20.
    animator.SetWeight("a", 0.25f);
    animator.SetWeight("b", 0.25f);
    EXPECT_NEAR(Sampled().locals[Hips].position.x, 7.5f, 1e-4f);
}

TEST_F(AnimatorBlend, HigherLayerOverridesByItsWeight) {
    animator.AddClip(Hold("run", 10.0f, 0.0f));
    animator.AddClip(ClipBuilder("lean", 1.0f).Loop().Move("Hips", {{0, 20}}, Axis::X).Build());
    // Needs to come before Play: on a shared layer, playing lean would stop run.
    animator.SetLayer("lean", 1);
    animator.Play("run");
    animator.Play("lean");
    Pose pose = Sampled();
    EXPECT_NEAR(pose.locals[Hips].position.x, 20.0f, 1e-4f);
    EXPECT_TRUE(SameRotation(pose.locals[Spine].rotation, glm::vec3(0)));  // lean has no Spine channel

    // The upper layer takes its weight and leaves the rest to the layer below: 0.25 * 20 + 0.75 *
    // 10 = 12.5.
    animator.SetWeight("lean", 0.25f);
    EXPECT_NEAR(Sampled().locals[Hips].position.x, 12.5f, 1e-4f);
}

TEST_F(AnimatorBlend, ClipLeavesPropertiesItDoesNotAnimateAtBind) {
    // RightShoulder's bind yaw is 45; animating only its pitch keeps that yaw.
    animator.AddClip(ClipBuilder("salute", 1.0f).Rotate("RightShoulder", {{0, 30}}, Axis::X).Build());
    animator.Play("salute");
    animator.Update(0.5f);
    const Pose pose = Sampled();
    const Skeleton& s = animator.GetSkeleton();
    EXPECT_TRUE(SameRotation(pose.locals[RightShoulder].rotation, glm::vec3(30, 45, 0)));
    EXPECT_EQ(pose.locals[RightShoulder].position, s.GetBone(RightShoulder).bind.position);
    // These bones have no channel in the clip, so they must come back with their bind values.
    for (int bone : {Hips, LeftThigh, Spine, RightElbow, Head}) {
        EXPECT_EQ(pose.locals[bone].position, s.GetBone(bone).bind.position) << s.GetBone(bone).name;
        EXPECT_TRUE(SameRotation(pose.locals[bone].rotation, s.GetBone(bone).bind.rotation)) << s.GetBone(bone).name;
        EXPECT_EQ(pose.locals[bone].scale, glm::vec3(1.0f));
    }
}

TEST_F(AnimatorBlend, MixingTransformLimitsAnUpperLayerToTheArm) {
    // Both clips animate the shoulder, the elbow and the left thigh with different values, so each
    // sampled angle tells which clip supplied it.
    animator.AddClip(ClipBuilder("run", 0.6f)
                         .Loop()
                         .Rotate("LeftThigh", {{0, 30}, {0.3, -30}, {0.6, 30}}, Axis::X)
                         .Rotate("RightShoulder", {{0, 10}}, Axis::Z)
                         .Rotate("RightElbow", {{0, 10}}, Axis::Z)
                         .Build());
    // The wave also swings the thigh, which the mask must keep out.
    animator.AddClip(ClipBuilder("wave", 1.0f)
                         .Loop()
                         .Rotate("RightShoulder", {{0, 80}}, Axis::Z)
                         .Rotate("Hips/Spine/RightShoulder/RightElbow", {{0, 40}}, Axis::Z)
                         .Rotate("LeftThigh", {{0, 90}}, Axis::X)
                         .Build());
    animator.SetLayer("wave", 1);
    // Recursive by default, so the elbow below the shoulder is included. Once a clip has a mask,
    // its channels for bones outside it have no effect.
    ASSERT_TRUE(animator.AddMixingTransform("wave", "RightShoulder"));
    animator.Play("run");
    animator.Play("wave");

    animator.Update(0.3f);
    Pose pose = Sampled();
    // -30 is run's key at 0.3 s; 90 here would mean that wave reached the thigh.
    EXPECT_TRUE(SameRotation(pose.locals[LeftThigh].rotation, glm::vec3(-30, 0, 0)));
    // Wave at full weight replaces run's 10 degrees with 80, while the yaw of 45 comes from the
    // bind pose because neither clip animates it.
    EXPECT_TRUE(SameRotation(pose.locals[RightShoulder].rotation, glm::vec3(0, 45, 80)));
    EXPECT_TRUE(SameRotation(pose.locals[RightElbow].rotation, glm::vec3(0, 0, 40)));

    // The total of 0.6 s is one full loop of run, whose first and last keys are both 30.
    animator.Update(0.3f);  // the legs keep running underneath
    pose = Sampled();
    EXPECT_TRUE(SameRotation(pose.locals[LeftThigh].rotation, glm::vec3(30, 0, 0)));
}

TEST_F(AnimatorBlend, NonRecursiveMixingTransformCoversOneBone) {
    animator.AddClip(ClipBuilder("wave", 1.0f)
                         .Loop()
                         .Rotate("RightShoulder", {{0, 80}}, Axis::Z)
                         .Rotate("RightElbow", {{0, 40}}, Axis::Z)
                         .Build());
    // Passing false leaves out the children, so the elbow stays at its bind rotation although wave
    // has a channel for it.
    ASSERT_TRUE(animator.AddMixingTransform("wave", "RightShoulder", false));
    // A bone the skeleton lacks is refused, and the shoulder mask set above stays in force.
    EXPECT_FALSE(animator.AddMixingTransform("wave", "Tail"));
    animator.Play("wave");
    const Pose pose = Sampled();
    EXPECT_TRUE(SameRotation(pose.locals[RightShoulder].rotation, glm::vec3(0, 45, 80)));
    EXPECT_TRUE(SameRotation(pose.locals[RightElbow].rotation, glm::vec3(0)));
}

}  // namespace
}  // namespace brv

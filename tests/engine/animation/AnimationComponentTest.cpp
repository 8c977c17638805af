/*
 * Plays a looping clip through an AnimationComponent on a small object hierarchy and checks that
 * it turns the child named by the clip while an object outside the clip keeps its own position.
 */
#include "core/Rotation.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/animation/ClipBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

TEST(AnimationComponent, DrivesNamedChildBonesAndLeavesOthersAlone) {
    Scene scene;
    GameObject* model = scene.CreateObject("Model");
    GameObject* hips = scene.CreateObject("Hips", model);
    GameObject* arm = scene.CreateObject("Arm", hips);
    GameObject* prop = scene.CreateObject("Prop", hips);  // no clip touches it
    AnimationComponent* anim = model->AddComponent<AnimationComponent>();
    anim->AddClip(ClipBuilder("wave", 1.0f).Loop().Rotate("Arm", {{0, 0}, {0.5f, 90}, {1, 0}}, Axis::Z).Build());
    ASSERT_TRUE(anim->HasClip("wave"));
    EXPECT_EQ(anim->Bone("Arm"), arm);
    ASSERT_TRUE(anim->Play("wave"));
    // Moved after Play, so an animation step that wrote back the starting pose would be caught.
    prop->transform.SetLocalPosition({0, 3, 0});
    // 25 frames of 0.02 s reach the key at 0.5 s, where Arm stands at 90 degrees. Each frame sets
    // the time first, then updates, then animates.
    for (int i = 0; i < 25; ++i) {  // half a second
        scene.Time().BeginFrame(0.02);
        scene.UpdateStep();
        scene.AnimateStep();
    }
    EXPECT_NEAR(EulerFromQuat(arm->transform.LocalRotation()).z, 90.0f, 1.0f);
    EXPECT_EQ(prop->transform.LocalPosition(), glm::vec3(0, 3, 0));
    EXPECT_TRUE(anim->IsPlaying("wave"));
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
}

}  // namespace
}  // namespace brv

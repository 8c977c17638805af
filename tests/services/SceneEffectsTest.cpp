/*
 * Checks two small components in bare scenes, without the game around them: Graffiti, which gives
 * its object's renderer a picture or hides it, and DisableAfterSeconds, which waits on game time
 * that the test moves by hand.
 */
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"
#include "services/SceneEffects.h"
#include "tutorial/TutorialManager.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

TEST(Graffiti, PicksAPictureHidesInTheTutorialAndLeavesAnEmptyListAlone) {
    Scene scene;
    GameObject* wall = scene.CreateObject("Wall");
    MeshRenderer* renderer = wall->AddComponent<MeshRenderer>();
    renderer->material.texture = "brick";
    Graffiti* graffiti = wall->AddComponent<Graffiti>();
    graffiti->SetTexture();  // no pictures: nothing drawn from an empty list
    EXPECT_EQ(renderer->material.texture, "brick");
    EXPECT_TRUE(renderer->visible);
    graffiti->GraffitiTextures = {"checker", "noise"};
    graffiti->SetTexture();
    // Either name passes, so the test does not depend on which picture is picked.
    EXPECT_TRUE(renderer->material.texture == "checker" || renderer->material.texture == "noise");
    TutorialManager* tutorial = scene.CreateObject("Tutorial")->AddComponent<TutorialManager>();
    tutorial->TutorialMode = true;
    graffiti->SetTexture();
    EXPECT_FALSE(renderer->visible);
}

TEST(DisableAfterSeconds, SwitchesTheCameraOffAfterItsGameTime) {
    Scene scene;
    GameObject* o = scene.CreateObject("FlashCamera");
    CameraComponent* camera = o->AddComponent<CameraComponent>();
    o->AddComponent<DisableAfterSeconds>()->seconds = 0.5f;
    // 20 frames of 0.02 s make 0.4 s, short of the 0.5 s delay; the 8 further down bring it to
    // 0.56 s. The clock moves first in a frame, so the update and the waiting tasks see the new
    // time.
    for (int i = 0; i < 20; ++i) {
        scene.Time().BeginFrame(0.02);
        scene.UpdateStep();
        scene.Tasks().RunFrame();
    }
    EXPECT_TRUE(camera->Enabled());
    for (int i = 0; i < 8; ++i) {
        scene.Time().BeginFrame(0.02);
        scene.UpdateStep();
        scene.Tasks().RunFrame();
    }
    EXPECT_FALSE(camera->Enabled());
}

}  // namespace
}  // namespace brv

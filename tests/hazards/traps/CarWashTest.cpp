#include "TrapRig.h"

#include "core/Rotation.h"
#include "engine/audio/AudioSource.h"
#include "hazards/traps/CarWash.h"
#include "hazards/traps/WallBlade.h"

#include <nlohmann/json.hpp>

namespace brv::traptest {
namespace {

const nlohmann::json kDrum = {{"name", "Drum"},
                              {"components",
                               {{{"type", "CarWash"}, {"AngularVelocity", 2.0}},
                                {{"type", "AudioSource"}, {"clip", "trap_blade_drum"}, {"loop", true}}}}};

using CarWashTest = TrapRig;

TEST_F(CarWashTest, TheDrumHumsWhileTheGameRunsAndPausesWithIt) {
    GameObject* drum = Spawn("Test/Drum", kDrum);
    AudioSource* hum = drum->GetComponent<AudioSource>();
    Frame();
    ASSERT_TRUE(hum->IsPlaying());
    EXPECT_EQ(device.History().size(), 1u);
    scene.Time().SetTimeScale(0.0f);
    const glm::quat still = drum->transform.LocalRotation();
    Frames(10);
    EXPECT_FALSE(hum->IsPlaying());
    EXPECT_TRUE(hum->IsPaused());
    EXPECT_FLOAT_EQ(glm::dot(still, drum->transform.LocalRotation()), 1.0f);  // no spin either
    scene.Time().SetTimeScale(1.0f);
    Frame();
    EXPECT_TRUE(hum->IsPlaying());
    // It went on from where it stopped: no second start of the clip.
    EXPECT_EQ(device.History().size(), 1u);
}

TEST_F(CarWashTest, DrumsAndWallBladesSpinAboutTheirUpAxisAtTheirAngularVelocity) {
    GameObject* drum = Spawn("Test/Drum", kDrum);
    GameObject* blade = scene.CreateObject("Blade");
    blade->transform.SetLocalEulerAngles({0, 0, 90});  // lying on its side: its own up is world -x
    blade->AddComponent<WallBlade>()->AngularVelocity = 1.0f;
    Frames(30);  // half a second
    const float turned = glm::degrees(glm::angle(drum->transform.LocalRotation()));
    EXPECT_NEAR(turned, 57.29578f, 1.0f);  // 2 rad/s for 0.5 s
    EXPECT_NEAR(glm::length(drum->transform.Up() - glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
    // About its own axis: the axis stays where it was.
    EXPECT_NEAR(glm::length(blade->transform.Up() - glm::vec3(-1, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(QuatFromEuler(0, 0, 90)) * blade->transform.LocalRotation())),
                28.65f, 0.5f);
}

}  // namespace
}  // namespace brv::traptest

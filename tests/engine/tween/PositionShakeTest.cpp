/*
 * Runs position shakes frame by frame and checks that the offset stays within bounds, ends by
 * itself and leaves the object exactly at its resting place. The resting place has to follow moves
 * made by others and must not absorb the shake's own offset. The shake runs on scaled game time
 * and must leave the shared game random generator alone.
 */
#include "TweenTestRig.h"

#include "core/Random.h"
#include "engine/tween/PositionShake.h"

namespace brv {
namespace {
using namespace tweentest;

constexpr double kFrame = 1.0 / 60.0;

TEST(PositionShake, ShakesWithinTheAmountThenStandsExactlyWhereItWas) {
    Scene scene;
    GameObject* pillar = scene.CreateObject("Pillar");
    const glm::vec3 home(1.1f, 0.3f, -7.7f);
    pillar->transform.SetLocalPosition(home);
    const glm::vec3 amount(0.2f, 0.1f, 0.0f);
    // Taken before the shake starts, so draws made while starting it would show up too.
    const RandomGenerator::State gameDraws = GameRandom().GetState();

    PositionShake* shake = ShakePosition(*pillar, amount, 0.5f);
    float furthest = 0.0f;
    // 29 frames are about 0.483 s, just inside the 0.5 s shake; the 3 after the loop bring it to
    // about 0.533 s.
    for (int i = 0; i < 29; ++i) {
        RunFrame(scene, kFrame);
        const glm::vec3 off = pillar->transform.LocalPosition() - home;
        EXPECT_LE(std::abs(off.x), amount.x + 1e-6f);
        EXPECT_LE(std::abs(off.y), amount.y + 1e-6f);
        EXPECT_EQ(off.z, 0.0f);
        furthest = std::max(furthest, std::abs(off.x));
    }
    EXPECT_GT(furthest, 0.02f);  // it did shake
    EXPECT_TRUE(shake->IsShaking());
    RunFrames(scene, 3, kFrame);
    EXPECT_FALSE(shake->IsShaking());
    // Exact equality on purpose: adding and subtracting offsets on values like 1.1f could leave a
    // rounding residue.
    EXPECT_EQ(pillar->transform.LocalPosition(), home);

    const RandomGenerator::State after = GameRandom().GetState();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after.s[i], gameDraws.s[i]);  // the game's draws are untouched
}

TEST(PositionShake, KeepsOthersMovesAndASecondShakeKeepsTheRestingPlace) {
    Scene scene;
    GameObject* crate = scene.CreateObject("Crate");
    crate->transform.SetLocalPosition({2, 0, 0});
    ShakePosition(*crate, glm::vec3(0.3f), 0.3f);
    RunFrames(scene, 5, kFrame);
    // Taking the shaken position as the new resting place would leave the crate off x = 2 at the
    // end.
    ShakePosition(*crate, glm::vec3(0.5f), 0.3f);  // while shaken off its place
    RunFrames(scene, 5, kFrame);
    crate->transform.Translate({0, 0, 4}, true);  // pushed by something else mid-shake
    RunFrames(scene, 30, kFrame);
    EXPECT_EQ(crate->transform.LocalPosition(), glm::vec3(2, 0, 4));
}

TEST(PositionShake, StandsStillWhileTheGameIsPaused) {
    Scene scene;
    GameObject* crate = scene.CreateObject("Crate");
    PositionShake* shake = ShakePosition(*crate, glm::vec3(0.3f), 0.2f);
    RunFrames(scene, 3, kFrame);
    // The crate may be off its place here; a pause has to freeze that offset, and 60 frames far
    // outlast the 0.2 s shake.
    const glm::vec3 held = crate->transform.LocalPosition();
    scene.Time().SetTimeScale(0.0f);
    RunFrames(scene, 60, kFrame);
    EXPECT_EQ(crate->transform.LocalPosition(), held);
    EXPECT_TRUE(shake->IsShaking());
    scene.Time().SetTimeScale(1.0f);
    RunFrames(scene, 20, kFrame);
    EXPECT_EQ(crate->transform.LocalPosition(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace brv

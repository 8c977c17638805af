/*
 * Plays tweens frame by frame and checks that their captured state can be put back with no change
 * to any later position. A reference run records the position and playing flag after each frame;
 * rigs restored from a captured state must then match that record exactly, not just closely. A
 * paused tween goes through the same capture and restore, and a pooled object is spawned,
 * despawned and spawned again to show that its tweens start over. The frame steps are fixed, since
 * exact matches need each run to be fed the same times.
 */
#include "TweenTestRig.h"

#include "engine/pool/PoolManager.h"
#include "engine/templates/TemplateLibrary.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace brv {
namespace {
using namespace tweentest;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrames = 200;

// A swing with everything that has state: a delay, a path, an ease, ping-pong loops.
Tween* AddSwing(GameObject& object) {
    // The z of 5 differs from the 0 shared by `from` and both path points, so an object left where
    // it was built cannot pass for one the tween has placed.
    object.transform.SetLocalPosition({0, 0, 5});
    Tween* t = object.AddComponent<Tween>();
    t->name = "swing";
    t->from = glm::vec4(0.0f);
    t->path = {{2, 0, 0, 0}, {2, 3, 0, 0}};
    t->duration = 0.7f;
    t->delay = 0.25f;
    t->ease = Ease::InOutSine;
    t->loops = 3;
    t->loopType = TweenLoop::PingPong;
    t->playOnStart = true;
    return t;
}

// Members are initialised in declaration order: the object needs the scene and the tween needs the
// object, so they can't be reordered.
struct Rig {
    Scene scene;
    GameObject* object = scene.CreateObject("Pendulum");
    Tween* tween = AddSwing(*object);
    glm::vec3 At() const { return object->transform.LocalPosition(); }
};

TEST(TweenState, RestoredTweensGoOnExactlyAsIfNeverInterrupted) {
    Rig reference;
    // Entry 0 is the state before any frame, so positions[n] and playing[n] belong to the end of
    // frame n.
    std::vector<glm::vec3> positions{reference.At()};
    std::vector<bool> playing{reference.tween->IsPlaying()};
    for (int i = 0; i < kFrames; ++i) {
        RunFrame(reference.scene, kFrame);
        positions.push_back(reference.At());
        playing.push_back(reference.tween->IsPlaying());
    }
    ASSERT_FALSE(playing.back());  // it does finish within the frames

    // In the delay, as the delay ends, going out, coming back, on a later cycle, finished.
    for (int capturedAt : {3, 15, 40, 70, 150, 190}) {
        SCOPED_TRACE("captured after frame " + std::to_string(capturedAt));
        Rig same, fresh;
        RunFrames(same.scene, capturedAt, kFrame);
        const TweenState state = same.tween->CaptureState();

        // The same tween, knocked about and then restored.
        RunFrames(same.scene, 17, kFrame);
        // The state was captured unpaused, so restoring must lift this pause too, or the frames
        // below would stand still.
        same.tween->Pause();
        same.tween->RestoreState(state);
        // No frame has run since the restore, so RestoreState itself must move the object.
        EXPECT_EQ(same.At(), positions[size_t(capturedAt)]);
        // A newly built one (a loaded run), restored before its first frame.
        fresh.tween->RestoreState(state);
        EXPECT_EQ(fresh.At(), positions[size_t(capturedAt)]);

        for (int i = capturedAt + 1; i <= kFrames; ++i) {
            RunFrame(same.scene, kFrame);
            RunFrame(fresh.scene, kFrame);
            ASSERT_EQ(same.At(), positions[size_t(i)]) << "frame " << i;
            ASSERT_EQ(fresh.At(), positions[size_t(i)]) << "frame " << i;
            ASSERT_EQ(fresh.tween->IsPlaying(), playing[size_t(i)]) << "frame " << i;
        }
    }
}

TEST(TweenState, PausedStateComesBackPaused) {
    Rig a, b;
    RunFrames(a.scene, 30, kFrame);
    a.tween->Pause();
    b.tween->RestoreState(a.tween->CaptureState());
    // Thirty frames pass for b while a stands still; equal positions show that the restored pause
    // really holds time.
    RunFrames(b.scene, 30, kFrame);
    EXPECT_TRUE(b.tween->IsPaused());
    EXPECT_EQ(b.At(), a.At());
    b.tween->Resume();
    a.tween->Resume();
    RunFrames(a.scene, 5, kFrame);
    RunFrames(b.scene, 5, kFrame);
    EXPECT_EQ(b.At(), a.At());
}

// Pooled critters: every spawn plays afresh about the new spot, and nothing creeps.
TEST(TweenState, PlayOnSpawnRestartsAtEverySpawn) {
    TemplateLibrary library;
    RegisterEngineComponents(library.Registry());
    library.Add("Critters/Bat",
                nlohmann::json::parse(R"({"name": "Bat", "components": [
                    {"type": "Tween", "name": "bob", "relative": true, "to": [0, 1, 0], "playOnSpawn": true},
                    {"type": "Tween", "name": "pulse", "property": "scale", "relative": true, "to": [2, 2, 2],
                     "loops": -1, "loopType": "pingPong", "playOnSpawn": true}]})"));
    Scene scene;
    // The scene keeps to a library declared before it, which is therefore destroyed after it.
    scene.SetTemplates(&library);
    SpawnPool& pool = scene.Pools().Create("Critters");
    ASSERT_TRUE(pool.AddTemplate("Critters/Bat", 1));

    GameObject* bat = pool.Spawn("Critters/Bat", nullptr, {0, 0, 5}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(bat, nullptr);
    // Four steps of 0.125 s make 0.5 s: bob is halfway up its 1, and pulse halfway from scale 1 to
    // 2.
    RunFrames(scene, 4, 0.125);
    ExpectNear(bat->transform.LocalPosition(), {0, 0.5f, 5});
    ExpectNear(bat->transform.LocalScale(), glm::vec3(1.5f));
    ASSERT_TRUE(pool.Despawn(bat));

    GameObject* again = pool.Spawn("Critters/Bat", nullptr, {3, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_EQ(again, bat);
    // Checked before any frame: had the old 1.5 stayed as the base, each life would start larger
    // than the last.
    ExpectNear(bat->transform.LocalScale(), glm::vec3(1.0f));
    RunFrames(scene, 4, 0.125);
    ExpectNear(bat->transform.LocalPosition(), {3, 0.5f, 0});
    ExpectNear(bat->transform.LocalScale(), glm::vec3(1.5f));
}

}  // namespace
}  // namespace brv

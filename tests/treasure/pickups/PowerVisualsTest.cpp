// The powers' companions as the knight makes them from the scene data: the ending pulses, the
// coin burst, the sparkles and the god ray that turns to the camera.
#include "core/Rotation.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/render/RenderComponents.h"
#include "engine/templates/TemplateLibrary.h"
#include "treasure/pickups/PickUpGameFixture.h"
#include "treasure/pickups/PowerVisuals.h"

namespace brv::testing {
namespace {

// Tests here put a real effect template into the scene, step the engine and read the result from
// components, transforms and the audio history, so they depend on the scene data as much as on the
// code.
class PowerVisualsTest : public PickUpGameFixture {
protected:
    // Places the template at the scene root, unrotated: glm's quaternion takes w first, so (1, 0,
    // 0, 0) is the identity. ASSERT_NE can't be used in a function that returns a value, so a
    // failed load is recorded with its error text and null is returned.
    GameObject* Make(const std::string& templ, glm::vec3 at = glm::vec3(0, 1, 10)) {
        std::string error;
        GameObject* o = engine->Templates().Instantiate(GetScene(), templ, nullptr, at, glm::quat(1, 0, 0, 0), &error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }
    // Counts over the whole history since the device began recording, so callers take a count
    // first and compare the difference. The cast relies on the fixture's engine running with the
    // silent device.
    int Played(const std::string& clip) {
        int n = 0;
        for (const PlayRecord& p : static_cast<SilentAudioDevice&>(engine->Audio()).History()) n += p.bufferName == clip;
        return n;
    }
};

TEST_F(PowerVisualsTest, TheEndingPulsesPlayOnceWhileTheyLast) {
    const std::pair<const char*, const char*> cases[] = {{"Prefabs/Effects/ManaMadnessEffect", "mana_madness_pulse"},
                                                         {"Prefabs/Effects/RampageEffect", "rampage_ending_pulse"}};
    for (auto [templ, clip] : cases) {
        SCOPED_TRACE(templ);
        GameObject* o = Make(templ);
        Frames(1);
        // One lambda serves both templates: whichever of the two components the object carries
        // gets the call.
        auto play = [o] {
            if (auto* m = o->GetComponent<ManaVis>()) m->PlayEndVisualization();
            if (auto* r = o->GetComponent<RampageVis>()) r->PlayEndVisualization();
        };
        // Taken after the first frame, so a sound that starts with the effect itself is not
        // counted as a pulse.
        const int before = Played(clip);
        play();
        play();  // still pulsing: no second pulse
        Frames(1);
        EXPECT_EQ(Played(clip) - before, 1);
        Seconds(0.5);  // the burst is over
        play();
        Frames(1);
        // The base count is not taken again, so 2 means the first pulse plus one more after the
        // pause.
        EXPECT_EQ(Played(clip) - before, 2);
    }
}

TEST_F(PowerVisualsTest, TheRampageGlowFadesAgainAndAgainAsItEnds) {
    GameObject* o = Make("Prefabs/Effects/RampageEffect");
    Frames(1);
    RampageVis* vis = o->GetComponent<RampageVis>();
    LightComponent* light = vis->Glow();
    ASSERT_NE(light, nullptr);
    const float full = vis->glowmax;
    EXPECT_GT(full, 0.0f);
    // The glow starts at its maximum, which makes `full` the reference for all the later
    // comparisons.
    EXPECT_EQ(vis->glow, full);
    Frames(10);
    EXPECT_EQ(light->intensity, full);  // steady until it ends
    vis->PlayEndVisualization();
    float lowest = full;
    bool cameBack = false;
    for (int i = 0; i < 30; ++i) {
        // Read before the frame is stepped, so a rise from one frame to the next can be seen.
        const float before = light->intensity;
        Frames(1);
        lowest = std::min(lowest, light->intensity);
        cameBack |= light->intensity > before;
        EXPECT_GT(light->intensity, 0.0f);
        EXPECT_LE(light->intensity, full);
    }
    // The two checks belong together: the light must drop below half, and it must also have risen
    // at least once. A single fade to a low value would pass the first and fail the second.
    EXPECT_LT(lowest, full * 0.5f);
    EXPECT_TRUE(cameBack);
}

TEST_F(PowerVisualsTest, TheCoinBurstLeansLikeTheKnightShowsGemsOnlyWithExtortionAndGoes) {
    for (bool extortion : {false, true}) {
        SCOPED_TRACE(extortion ? "extortion" : "no extortion");
        // Set before the burst is made, so the choice is already in place whenever the burst reads
        // it.
        loadout.SetPotion(PotionTypes::Extortion, extortion);
        GameObject* o = Make("Prefabs/Effects/SwordCoinBurst");
        SwordCoinBurst* burst = o->GetComponent<SwordCoinBurst>();
        // Taken between making the burst and its first frame. The second pass needs the
        // difference, because the first pass's sound is still in the history.
        const int chests = Played("treasure_chest");
        Frames(1);
        // The child names come from the component's own fields, so renaming an emitter in the
        // scene data together with its field keeps this working.
        auto emitter = [&](const std::string& name) { return o->FindDescendant(name)->GetComponent<ParticleEmitter>(); };
        EXPECT_TRUE(emitter(burst->Coins)->IsPlaying());
        EXPECT_EQ(emitter(burst->Gems)->IsPlaying(), extortion);
        EXPECT_EQ(emitter(burst->Gems2)->IsPlaying(), extortion);
        EXPECT_EQ(Played("treasure_chest") - chests, 1);
        // The lean is the right-hand factor, so it turns about the knight's own x axis and not the
        // world's. Swapping the factors would give a different pose as soon as the knight has
        // turned.
        const glm::quat expected =
            Knight().CharacterVisualization->transform.Rotation() * AngleAxis(-15.0f, glm::vec3(1, 0, 0));
        // q and -q are the same rotation, hence the absolute value. The dot is the cosine of half
        // the angle between the two, so 1e-4 allows about 1.6 degrees.
        EXPECT_NEAR(std::abs(glm::dot(o->transform.Rotation(), expected)), 1.0f, 1e-4f);
        // The handle turns false once the object is destroyed, which a raw pointer could not tell.
        // The burst must live past 0.8 seconds and be gone by 1.2, counted from its first frame.
        ObjectHandle handle(o);
        Seconds(0.8);
        EXPECT_TRUE(handle);
        Seconds(0.4);
        EXPECT_FALSE(handle);
    }
}

TEST_F(PowerVisualsTest, SparklesLastTheirTimeAndTheManaSparkleSticksToTheKnight) {
    const std::pair<const char*, double> cases[] = {{"Prefabs/Effects/LootSparkle", 0.75},
                                                    {"Prefabs/Effects/ManaSparkle", 2.0}};
    for (auto [templ, life] : cases) {
        SCOPED_TRACE(templ);
        ObjectHandle o = Make(templ, glm::vec3(5, 5, 5));
        Frames(2);
        // The check of the place applies to the template with a ManaSparkle; the loot sparkle is
        // tested for its lifetime alone.
        if (o->GetComponent<ManaSparkle>()) {
            EXPECT_NEAR(glm::distance(o->transform.Position(), Knight().CharacterVisualization->transform.Position()),
                        0.0f, 1e-4f);
        }
        // Brackets the lifetime by 0.15 seconds on each side: for 0.75 the sparkle is alive at
        // 0.60 and gone at 0.90, for 2.0 it is alive at 1.85 and gone at 2.15. The two frames
        // already run add slightly to its age.
        Seconds(life - 0.15);
        EXPECT_TRUE(o);
        Seconds(0.3);
        EXPECT_FALSE(o);
    }
}

TEST_F(PowerVisualsTest, TheGodRayStandsUprightFacingTheCamera) {
    GameObject* camera = Knight().GameCamera.Get();
    ASSERT_NE(camera, nullptr);
    for (glm::vec3 at : {glm::vec3(0, 3, 30), glm::vec3(-8, 5, -12), glm::vec3(12, 2, 3)}) {
        GameObject* ray = Make("Prefabs/Effects/GodBeams", at);
        Frames(1);
        const glm::quat q = ray->transform.Rotation();
        glm::vec3 toCamera = camera->transform.Position() - ray->transform.Position();
        // The height difference is dropped because the ray turns about the vertical alone. The
        // camera must not be straight above or below, or there would be no direction left to
        // normalize.
        toCamera.y = 0.0f;
        toCamera = glm::normalize(toCamera);
        // Local +Z must point to world up and local -Y to the camera. Two axes at right angles fix
        // the whole rotation, so a roll about either would show.
        EXPECT_NEAR(glm::dot(q * glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)), 1.0f, 1e-4f);  // its length stands up
        EXPECT_NEAR(glm::dot(q * glm::vec3(0, -1, 0), toCamera), 1.0f, 1e-4f);           // its face to the camera
        GetScene().Destroy(ray);
    }
}

}  // namespace
}  // namespace brv::testing

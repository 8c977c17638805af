// Pick-ups in the running game: taken by running into them, drawn in during mana madness,
// the collectibles' god ray, fanfare and record.
#include "engine/audio/SilentAudioDevice.h"
#include "engine/render/RenderComponents.h"
#include "knight/CharacterCollision.h"
#include "progression/ProgressManager.h"
#include "services/EventDispatcher.h"
#include "treasure/pickups/Collectible.h"
#include "treasure/pickups/PickUpGameFixture.h"
#include "treasure/pickups/PowerPickups.h"

#include <functional>
#include <set>

namespace brv::testing {
namespace {

// Drives real pick-ups through the game fixture and checks what the knight, the pool, the audio
// device and the progress store hold afterwards. Pick-ups are laid from pool templates, then taken
// by a run, by a collision event sent straight to the dispatcher, or by mana madness while the
// knight stands still. A taken object goes back to its pool and is not destroyed, so the tests go
// on reading its components after it is gone from play. The second fixture does the same for the
// collectibles, adding their god ray, their record and their cheer.
class PickUpObjectTest : public PickUpGameFixture {
protected:
    // Compares the exact buffer name with the whole play history, without regard to when a clip
    // was played. The cast is unchecked, so the fixture's engine must be running on the silent
    // audio device.
    bool Played(const std::string& clip) {
        for (const PlayRecord& p : static_cast<SilentAudioDevice&>(engine->Audio()).History())
            if (p.bufferName == clip) return true;
        return false;
    }
};

struct Power {
    const char* templ;
    std::function<int(Character&)> measure;  // grows by the pick-up's gift
    // Read from the laid object before it is taken, since shields and swords carry an amount set
    // by upgrades. Mana and rampage add a fixed 1.
    std::function<int(GameObject&)> gift;
};

TEST_F(PickUpObjectTest, RunningIntoAPickUpGivesItsPowerAndTheKnightLivesOn) {
    const Power powers[] = {
        {ShieldTemplate, [](Character& k) { return k.ShieldBlocks; },
         [](GameObject& o) { return o.GetComponent<Shield>()->ShieldBlocks; }},
        {SwordTemplate, [](Character& k) { return k.SwordBlocks; },
         [](GameObject& o) { return o.GetComponent<Sword>()->SwordSwings; }},
        {ManaTemplate, [](Character& k) { return k.ManaCount; }, [](GameObject&) { return 1; }},
        {RampageTemplate, [](Character& k) { return int(k.Rampaging); }, [](GameObject&) { return 1; }},
    };
    MemoryLogSink log;
    std::vector<GameObject*> laid;
    // The four pick-ups lie at z 25, 39, 53 and 67, in the order of the table, so the knight meets
    // laid[i] while powers[i] is being checked.
    float z = 25.0f;
    for (const Power& p : powers) {
        laid.push_back(Lay(p.templ, {0.0f, 0.5f, z}));  // the middle lane, where the knight runs
        z += 14.0f;
    }
    Run();
    for (size_t i = 0; i < laid.size(); ++i) {
        SCOPED_TRACE(powers[i].templ);
        // The baseline is taken anew for each pick-up, after the earlier ones have been collected,
        // so that only this one's gift shows in the difference.
        const int before = powers[i].measure(Knight());
        const int gift = powers[i].gift(*laid[i]);
        // Death also ends the wait. The next check then names it as the cause, where otherwise the
        // four seconds would just run out.
        ASSERT_TRUE(RunUntil([&] { return Taken(laid[i]) || Knight().IsDead(); }, 4.0));
        EXPECT_FALSE(Knight().IsDead());
        EXPECT_EQ(powers[i].measure(Knight()) - before, gift);
        EXPECT_EQ(laid[i]->Parent(), Pool().Root());  // back beneath the pool
        EXPECT_FALSE(laid[i]->IsDestroyed());
        const std::string& clip = laid[i]->GetComponent<AbstractPickupable>()->SoundEffect;
        EXPECT_TRUE(Played(clip)) << clip;
    }
    Seconds(0.5);
    EXPECT_FALSE(Knight().IsDead());
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find("MISSING SOUND CLIP"), std::string::npos) << line.text;
}

TEST_F(PickUpObjectTest, ItsEffectsAreMadeWhereItWasTakenAndGoAfterFiveSeconds) {
    GameObject* shield = Lay(ShieldTemplate, {0.0f, 0.5f, 30.0f});
    // This reference outlives the taking because the instance is pooled and not destroyed.
    const AbstractPickupable& p = *shield->GetComponent<AbstractPickupable>();
    EventDispatcher::OnCollided(shield);
    std::vector<ObjectHandle> made;
    for (const std::string& effect : {p.ParticleEffect, p.ParticleEffect2}) {
        // The effect is a template path and the made object bears its last part: "A/B/C" gives
        // "C". Without a slash, rfind returns npos, adding one wraps to 0 and the whole name is
        // used.
        GameObject* o = GetScene().Find(effect.substr(effect.rfind('/') + 1));
        ASSERT_NE(o, nullptr) << effect;
        // The effects appear 0.1 above the point where the pick-up lay, 0.6 against 0.5.
        EXPECT_NEAR(glm::distance(o->transform.Position(), glm::vec3(0.0f, 0.6f, 30.0f)), 0.0f, 1e-4f);
        made.push_back(o);
    }
    // The two waits bracket the five seconds: still there at 4.8, gone at 5.2. The handles turn
    // false once their objects have died, which raw pointers could not show.
    Seconds(4.8);
    for (const ObjectHandle& o : made) EXPECT_TRUE(o);
    Seconds(0.4);
    for (const ObjectHandle& o : made) EXPECT_FALSE(o);
}

TEST_F(PickUpObjectTest, OnlyAHitOnItsOwnObjectTakesIt) {
    GameObject* shield = Lay(ShieldTemplate, {0.0f, 0.5f, 30.0f});
    CharacterCollision& collision = *Knight().MyCollision;
    // A hit on something else, even one of the pick-up's own parts.
    for (GameObject* other : {&Path().Tile(1)->Object(), shield->Children().front()}) {
        // The flag stays set once a hit has been handled, so it is cleared before every event.
        // Otherwise an earlier hit could pass for this one.
        collision.CollisionHandled = false;
        EventDispatcher::OnCollided(other);
        EXPECT_FALSE(collision.CollisionHandled);
        EXPECT_FALSE(Taken(shield));
        EXPECT_TRUE(shield->ActiveInHierarchy());
        EXPECT_EQ(Knight().ShieldBlocks, 0);
    }
    EventDispatcher::OnCollided(shield);
    EXPECT_TRUE(collision.CollisionHandled);
    EXPECT_TRUE(Taken(shield));
    EXPECT_EQ(Knight().ShieldBlocks, 1);
    // Resting in the pool it no longer listens.
    collision.CollisionHandled = false;
    // The same object is hit again while it rests in the pool. Had it kept its subscription, the
    // knight would gain a second block.
    EventDispatcher::OnCollided(shield);
    EXPECT_FALSE(collision.CollisionHandled);
    EXPECT_EQ(Knight().ShieldBlocks, 1);
}

TEST_F(PickUpObjectTest, AShieldTakenAfterAnUpgradeGivesTheUpgradedCharges) {
    SetUpgrade(UpgradeType::Shield, 6);  // 3 blocks
    GameObject* shield = Lay(ShieldTemplate, {0.0f, 0.5f, 30.0f});
    EXPECT_EQ(shield->GetComponent<Shield>()->ShieldBlocks, 3);
    // Given back first so that the next Lay draws this very instance again, still holding the 3
    // blocks of its former life.
    Pool().Despawn(shield);
    // The level goes down on purpose: 2 blocks can only come from reading the upgrade again at the
    // new spawn, not from keeping or adding to the old 3.
    SetUpgrade(UpgradeType::Shield, 3);  // 2 blocks
    SetUpgrade(UpgradeType::Weapon, 4);  // 3 swings
    GameObject* again = Lay(ShieldTemplate, {0.0f, 0.5f, 30.0f});
    EXPECT_EQ(again, shield);  // the same pooled instance
    EXPECT_EQ(again->GetComponent<Shield>()->ShieldBlocks, 2);
    EXPECT_EQ(Lay(SwordTemplate, {3.0f, 0.5f, 30.0f})->GetComponent<Sword>()->SwordSwings, 3);
}

// One row per combination. With a shield or sword, trinkets, crystal baller and mana madness must
// all be on. Three rows each switch off just one of them, and the last two show that crystals and
// rampages stay put even with all three on.
struct DrawIn {
    const char* templ;
    bool trinketsEnabled, crystalBaller, manaMad;
    bool drawn;
};

TEST_F(PickUpObjectTest, ShieldsAndSwordsAreDrawnInDuringManaMadnessOnlyWithTheCrystalBaller) {
    const DrawIn cases[] = {
        {ShieldTemplate, true, true, true, true},    {SwordTemplate, true, true, true, true},
        {ShieldTemplate, true, false, true, false},  {SwordTemplate, false, true, true, false},
        {ShieldTemplate, true, true, false, false},  {ManaTemplate, true, true, true, false},
        {RampageTemplate, true, true, true, false},
    };
    for (const DrawIn& c : cases) {
        SCOPED_TRACE(std::string(c.templ) + (c.trinketsEnabled ? " trinkets" : "") +
                     (c.crystalBaller ? " crystal baller" : "") + (c.manaMad ? " mana mad" : ""));
        // The loadout outlives each case, so both trinket settings are written every time.
        loadout.trinketFeatureEnabled = c.trinketsEnabled;
        loadout.SetTrinket(TrinketType::CrystalBaller, c.crystalBaller);
        Knight().ManaMad = c.manaMad;
        const int shields = Knight().ShieldBlocks, swords = Knight().SwordBlocks;
        // Beside the standing knight, within reach, out of its path.
        const glm::vec3 stage = Knight().CharacterStage->transform.Position();
        // The point is about 5.2 from the stage, 3.3 to the side and 4 ahead.
        GameObject* p = Lay(c.templ, stage + glm::vec3(3.3f, 0.5f, 4.0f));
        Frames(3);
        EXPECT_EQ(Taken(p), c.drawn);
        // Only one of the two counters moves, whichever kind was laid, so their sum rises by 1
        // when it is drawn in.
        EXPECT_EQ(Knight().ShieldBlocks + Knight().SwordBlocks - shields - swords, c.drawn ? 1 : 0);
        // Only looked for after a draw-in. Its absence is not asserted, as one made by an earlier
        // case may still be in the scene.
        if (c.drawn) {
            EXPECT_NE(GetScene().Find("ManaMadPickup"), nullptr);
        }
        // A pick-up left lying would still be within reach in the next case and could be drawn in
        // there, upsetting its counts.
        if (!Taken(p)) Pool().Despawn(p);
        Knight().ManaMad = false;
    }
}

TEST_F(PickUpObjectTest, FarFromTheKnightNothingIsDrawnIn) {
    loadout.SetTrinket(TrinketType::CrystalBaller, true);
    Knight().ManaMad = true;
    const glm::vec3 stage = Knight().CharacterStage->transform.Position();
    // About 6.9 from the stage, while the other sword is about 9.6 away on the opposite side. The
    // reach must fall between the two.
    GameObject* near = Lay(SwordTemplate, stage + glm::vec3(3.3f, 0.5f, 6.0f));
    GameObject* far = Lay(SwordTemplate, stage + glm::vec3(-3.3f, 0.5f, 9.0f));
    Frames(3);
    EXPECT_TRUE(Taken(near));
    EXPECT_FALSE(Taken(far));
    Knight().ManaMad = false;
}

class CollectibleTest : public PickUpGameFixture {
protected:
    static constexpr const char* GrailTemplate = "Prefabs/PickUps/Collectibles/HolyGrail";
};

TEST_F(CollectibleTest, ItsGodRayFadesAsTheKnightComesNear) {
    for (float ahead : {2.0f, 9.0f, 14.0f, 40.0f, 100.0f}) {
        SCOPED_TRACE(ahead);
        // The distance is measured in space, height included: 9 ahead and 1.8 up gives about 9.18,
        // not 9.
        const glm::vec3 knightAt = Knight().GetTransform().Position();
        GameObject* o = Lay(GrailTemplate, knightAt + glm::vec3(0.0f, 1.8f, ahead));
        Collectible* c = o->GetComponent<Collectible>();
        // The distance and alpha are refreshed as frames pass, so they can't be read straight
        // after laying.
        Frames(2);
        ASSERT_TRUE(c->mygodglow && c->mydonut);
        EXPECT_NEAR(c->dist_to_char, glm::distance(o->transform.Position(), knightAt), 1e-3f);
        EXPECT_GE(c->alpha, 0.1f);
        EXPECT_LE(c->alpha, 0.4f);
        EXPECT_FLOAT_EQ(c->alpha, Collectible::GodRayAlpha(c->dist_to_char));
        for (GameObject* lit : {c->mygodglow.Get(), c->mydonut.Get()}) {
            const glm::vec4 colour = lit->GetComponentInChildren<MeshRenderer>(true)->material.color;
            EXPECT_FLOAT_EQ(colour.a, c->alpha);
            // Only the alpha follows the distance. The red, green and blue stay those of the
            // collectible's own colour.
            EXPECT_EQ(glm::vec3(colour), glm::vec3(c->col));
        }
        Pool().Despawn(o);
    }
}

TEST_F(CollectibleTest, ItsGlowLightRayAndRingAreMadeOnceAndKept) {
    GameObject* o = Lay(GrailTemplate, {0.0f, 1.8f, 40.0f});
    Collectible* c = o->GetComponent<Collectible>();
    // Handles are copied before the despawn so that the second spawn can be compared with the
    // first.
    const ObjectHandle glow = c->gloweffect, spot = c->mylight, ray = c->mygodglow, ring = c->mydonut;
    ASSERT_TRUE(glow && spot && ray && ring);
    EXPECT_EQ(spot->transform.LocalPosition(), glm::vec3(0, 2, 0));
    EXPECT_EQ(ray->transform.LocalPosition(), glm::vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(ring->transform.LocalPosition().y, -0.89f);
    Pool().Despawn(o);
    ASSERT_EQ(Lay(GrailTemplate, {0.0f, 1.8f, 60.0f}), o);
    EXPECT_TRUE(c->gloweffect == glow && c->mylight == spot && c->mygodglow == ray && c->mydonut == ring);
    // Counts the lights as well, since a second spawn could keep the old link and still add
    // another light beneath the object.
    EXPECT_EQ(o->GetComponentsInChildren<LightComponent>(true).size(), 1u);
}

TEST_F(CollectibleTest, TakingItRecordsItForGoodAndCallsTheFanfare) {
    GameObject* o = Lay(GrailTemplate, {0.0f, 1.8f, 30.0f});
    EXPECT_FALSE(o->GetComponent<Collectible>()->HasCollectible());
    EventDispatcher::OnCollided(o);
    EXPECT_TRUE(Taken(o));
    EXPECT_TRUE(o->GetComponent<Collectible>()->HasCollectible());
    // Held by reference, so the second count below sees the store as it is after the second grail.
    const auto& owned = ProgressManager::SharedInstance->ProgressStore.Collectibles;
    EXPECT_EQ(std::count(owned.begin(), owned.end(), CollectibleType::HolyGrail), 1);
    EXPECT_EQ(Knight().CollectablesThisRun, std::vector<int32_t>{int32_t(CollectibleType::HolyGrail)});
    EXPECT_EQ(RunDisplayLinks::LastFanfare().type, CollectibleType::HolyGrail);
    EXPECT_EQ(RunDisplayLinks::LastFanfare().count, 1);
    // A second grail is not recorded twice.
    EventDispatcher::OnCollided(Lay(GrailTemplate, {0.0f, 1.8f, 30.0f}));
    EXPECT_EQ(std::count(owned.begin(), owned.end(), CollectibleType::HolyGrail), 1);
}

TEST_F(CollectibleTest, WithoutAPhraseOfItsOwnTheKnightCheersAchievementOneToFour) {
    Collectible* c = Lay(GrailTemplate, {0.0f, 1.8f, 30.0f})->GetComponent<Collectible>();
    ASSERT_TRUE(c->KnightPickupPhrase.empty());
    std::set<std::string> phrases;
    // With four phrases drawn evenly, 200 draws miss any given one with a chance of about 0.75 to
    // the 200th, which is practically nil.
    for (int i = 0; i < 200; ++i) phrases.insert(c->PickupPhrase());
    EXPECT_EQ(phrases, (std::set<std::string>{"Achievement1", "Achievement2", "Achievement3", "Achievement4"}));
    c->KnightPickupPhrase = "Treasure_Room_02";
    EXPECT_EQ(c->PickupPhrase(), "Treasure_Room_02");
}

TEST_F(CollectibleTest, DuringManaMadnessItFliesToTheKnightWithinFiveUnits) {
    Knight().ManaMad = true;
    // Distances here start from the visualization, not the stage as for shields and swords, and no
    // trinket is put on.
    const glm::vec3 model = Knight().CharacterVisualization->transform.Position();
    GameObject* near = Lay(GrailTemplate, model + glm::vec3(3.3f, 1.8f, 3.0f));   // about 4.8 away
    GameObject* far = Lay(GrailTemplate, model + glm::vec3(-3.3f, 1.8f, 4.5f));   // about 5.9 away
    Frames(1);
    EXPECT_TRUE(Taken(near));
    EXPECT_FALSE(Taken(far));
    Knight().ManaMad = false;
}

}  // namespace
}  // namespace brv::testing

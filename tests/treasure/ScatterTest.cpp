// A scatter burst: its pieces fly out once, from round the centre, and are gone after a while.
#include "core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"
#include "run/BrevarionGame.h"
#include "treasure/Scatter.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

// A single burst in a bare scene, driven by hand: the tests call its trigger themselves and
// advance time through Frame.
class ScatterTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents(library.Registry());
        RegisterGameComponents(library.Registry());
        // Without gravity a piece moves only by the throw, so its distance from the centre
        // measures the throw alone.
        library.Add("Test/Piece", {{"name", "Piece"},
                                   {"components", {{{"type", "Collider"}, {"size", {0.2, 0.2, 0.2}}},
                                                   {{"type", "Rigidbody"}, {"mass", 0.2}, {"useGravity", false}}}}});
        scene.SetTemplates(&library);
        GameObject* o = scene.CreateObject("Burst");
        // Away from the origin, so pieces thrown from round the world's zero point instead of the
        // burst would be noticed.
        o->transform.SetPosition({3, 1, 5});
        scatter = o->AddComponent<Scatter>();
        std::string error;
        ASSERT_TRUE(scatter->Configure({{"ScatterPrefabs", {"Test/Piece"}}, {"MinAmount", 4}, {"MaxAmount", 7},
                                        {"MinExplosionMagnitude", 40}, {"MaxExplosionMagnitude", 60},
                                        {"MinConeAngle", 30}, {"MaxConeAngle", 60}},
                                       &error))
            << error;
    }
    // Pieces are looked for among the scene roots, leaving out those destroyed but not yet
    // released.
    std::vector<GameObject*> Pieces() const {
        std::vector<GameObject*> out;
        for (GameObject* o : scene.Roots())
            if (o->Name() == "Piece" && !o->IsDestroyed()) out.push_back(o);
        return out;
    }
    // One step of the game by hand: the clock moves first so that the later stages see the new
    // time, and destroyed objects are released last. There is exactly one fixed step per call,
    // however many seconds are passed.
    void Frame(double seconds) {
        scene.Time().BeginFrame(seconds);
        scene.FixedStep();
        scene.UpdateStep();
        scene.Tasks().RunFrame();
        scene.ReleaseDestroyed();
    }
    TemplateLibrary library;
    Scene scene;
    Scatter* scatter = nullptr;
};

TEST_F(ScatterTest, ThrowsItsPiecesOnceOutwardsAndClearsThemAway) {
    // The number of pieces and their throw are drawn from ranges, so the streams are seeded before
    // the trigger to make each run the same.
    SeedRandomStreams(3);
    GameObject* knight = scene.CreateObject("Visitor");
    knight->transform.SetPosition({100, 0, 0});
    Collider* visitor = knight->AddComponent<Collider>();
    // Called directly, so the visitor's place 100 units away does not matter.
    scatter->OnTriggerEnter(*visitor);
    EXPECT_TRUE(scatter->Scattered);
    const std::vector<GameObject*> pieces = Pieces();
    ASSERT_GE(pieces.size(), 4u);
    ASSERT_LE(pieces.size(), 7u);
    const glm::vec3 centre(3, 1, 5);
    // Before any frame runs, each piece sits exactly Reach from the centre, which is the baseline
    // for the outward check below.
    for (GameObject* p : pieces) EXPECT_NEAR(glm::distance(p->transform.Position(), centre), Scatter::Reach, 1e-3f);
    scatter->OnTriggerEnter(*visitor);
    EXPECT_EQ(Pieces().size(), pieces.size());  // once only
    Frame(0.02);
    Frame(0.2);
    // Asks for the pieces afresh instead of using the earlier list, whose pointers could be stale
    // once frames have released objects.
    for (GameObject* p : Pieces()) EXPECT_GT(glm::distance(p->transform.Position(), centre), Scatter::Reach + 0.05f);
    // 45 frames of 0.2 seconds make 9 seconds, 9.22 with the two frames above, by which time every
    // piece has to be gone.
    for (int i = 0; i < 45; ++i) Frame(0.2);
    EXPECT_TRUE(Pieces().empty());
    // Back from its pool, it may burst again.
    scatter->OnSpawned();
    EXPECT_FALSE(scatter->Scattered);
}

}  // namespace
}  // namespace brv

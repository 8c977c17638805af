#pragma once
// The real game with the critters' own templates, for placing critters next to the knight (or
// far from everything) and talking to them directly.
#include "dungeon/PathMaster.h"
#include "treasure/pickups/PickUpRuleManager.h"
#include "engine/animation/AnimationComponent.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "hazards/critters/Gork.h"
#include "hazards/critters/JellyCube.h"
#include "hazards/critters/Mimic.h"
#include "knight/CharacterCollision.h"
#include "support/GameFixture.h"
#include "support/HazardPath.h"
#include "tutorial/TutorialManager.h"

#include <nlohmann/json.hpp>
#include <string>

namespace brv::testing {

class CritterFixture : public GameFixture {
protected:
    static constexpr const char* TestPool = "CritterTests";

    // An instance from a pool, so it is prepared as the game prepares it.
    GameObject* Spawn(const std::string& path, glm::vec3 at, glm::quat rotation = glm::quat(1, 0, 0, 0),
                      const char* pool = TestPool) {
        std::string error;
        GameObject* o = GetScene().Pools().Create(pool).Spawn(path, nullptr, at, rotation, &error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }
    template <class T>
    T* SpawnCritter(const std::string& path, glm::vec3 at, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        GameObject* o = Spawn(path, at, rotation);
        return o ? o->GetComponentInChildren<T>(true) : nullptr;
    }

    GameObject& KnightModel() { return *Knight().CharacterVisualization.Get(); }
    glm::vec3 KnightAt() { return KnightModel().transform.Position(); }
    glm::vec3 KnightForward() { return KnightModel().transform.Forward(); }
    bool Handled() { return Knight().MyCollision->CollisionHandled; }

    // A slot as the gork corridor has one: a patrol loop of `nodes` points (a spline with fewer
    // than two maps nothing; -1: no spline at all) and the gork beside it.
    Gork* SpawnGork(glm::vec3 at, int nodes) {
        nlohmann::json slot = {{"name", "Slot"}};
        nlohmann::json kids = nlohmann::json::array();
        if (nodes >= 0) {
            nlohmann::json spline = {{"name", "PatrolSpline"},
                                     {"components", {{{"type", "Spline"}, {"MappingPointIntervals", 1.0}}}}};
            for (int i = 0; i < nodes; ++i)
                spline["children"].push_back({{"name", "Node" + std::to_string(i)},
                                              {"position", {3.0 * (i % 2), 0, 2.0 * i}},
                                              {"components", {{{"type", "SplineNode"}}}}});
            kids.push_back(spline);
        }
        kids.push_back({{"name", "Gork"}, {"template", "Prefabs/Critters/Gork"}});
        slot["children"] = kids;
        const std::string path = "Test/GorkSlot" + std::to_string(nodes);
        engine->Templates().Add(path, slot);
        GameObject* o = Spawn(path, at);
        return o ? o->GetComponentInChildren<Gork>() : nullptr;
    }

    // A straight path whose fourth tile (centre z = 60) is the given critter corridor; the
    // knight stands at the start, ready to run. Returns the corridor's visualization.
    GameObject* LayCorridor(const char* visualization) {
        PathTile* tile = LayHazardPath(GetScene(), TileClassification::Critter, visualization);
        return tile && tile->Visualization ? &tile->Visualization->Object() : nullptr;
    }

    void ResetCounters() {
        Character& k = Knight();
        k.SwordBlocks = k.ShieldBlocks = 0;
        k.Rampaging = k.ManaMad = k.LightningCharged = false;
        k.CrittersKilled = 0;
        k.ScoreMultiplier = 1;
        k.lootCollected = 0;
        k.MyCollision->CollisionHandled = false;
    }
};

}  // namespace brv::testing

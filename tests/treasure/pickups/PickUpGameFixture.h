#pragma once
// The real game on a hand-laid straight path, with pick-ups taken from the game's own pool and
// templates and laid where a test wants them.
#include "engine/pool/PoolManager.h"
#include "support/GameFixture.h"
#include "support/TestLoadout.h"
#include "support/TestPath.h"
#include "treasure/pickups/AbstractPickupable.h"
#include "tutorial/TutorialManager.h"
#include "ui/RunDisplayLinks.h"

#include <string>

namespace brv::testing {

class PickUpGameFixture : public GameFixture {
protected:
    static constexpr const char* ShieldTemplate = "Prefabs/PickUps/Shield_0";
    static constexpr const char* SwordTemplate = "Prefabs/PickUps/Sword_0";
    static constexpr const char* ManaTemplate = "Prefabs/PickUps/ManaCrystal";
    static constexpr const char* RampageTemplate = "Prefabs/PickUps/Rampage";

    void SetUp() override {
        RunDisplayLinks::LastFanfare() = {};
        GameFixture::SetUp();
    }
    void BeforeBuild() override {
        TestPath::Layout.clear();
        for (int i = 0; i < 8; ++i) TestPath::Layout.push_back({TileClassification::Straight, {0, i}});
        TestPath::AddFloorTemplate(engine->Templates());
        engine->Templates().Registry().Register("PathMaster",
                                                [](GameObject& o) -> Component* { return o.AddComponent<TestPath>(); });
    }
    TestPath& Path() { return *static_cast<TestPath*>(PathNetwork::SharedInstance); }
    SpawnPool& Pool() { return GetScene().Pools().Create(AbstractPickupable::Pool); }

    // A pick-up from the pool at a world position, beneath the tile it lies on.
    GameObject* Lay(const std::string& templ, glm::vec3 at) {
        PathTile* tile = Path().Tile(size_t(std::clamp(int(std::floor(at.z / PathTile::TileSize + 0.5f)), 0, 7)));
        std::string error;
        GameObject* o = Pool().Spawn(templ, &tile->Object(), at - tile->Position(), glm::quat(1, 0, 0, 0), &error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }
    bool Taken(GameObject* pickup) { return !Pool().IsSpawned(pickup); }
    void Run() {
        TutorialManager::SharedInstance->TutorialJumpAhead = true;
        Knight().StartClicked();
    }

    TestLoadout loadout;
};

}  // namespace brv::testing

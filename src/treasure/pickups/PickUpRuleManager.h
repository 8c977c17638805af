#pragma once
// Decides for every new tile whether a pick-up lies on it, which one and where: a rampage,
// shield, sword or mana crystal, or now and then one of the collectibles in their place. Kinds
// are kept apart by tile counts that live on the tiles (each branch counts on its own); the
// power potion and the mana upgrade shorten the gaps. Objects come from the pool "PickUps".
// A component of the rule set, found there by the path master.
#include "core/GameEnums.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Task.h"
#include "engine/time/TaskScheduler.h"
#include "progression/ProgressEnums.h"

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

namespace brv {

class PathTile;

class PickUpRuleManager : public Component {
public:
    static inline PickUpRuleManager* SharedInstance = nullptr;
    static constexpr const char* Pool = "PickUps";
    static constexpr float CollectibleLift = 1.3f;  // above its grid point
    static constexpr int32_t TutorialSwordID = 22;
    static constexpr int32_t TutorialShieldID = 18;

    std::string RampagePrefab;
    std::vector<std::string> ShieldPrefabs;  // per shield look (store level)
    std::vector<std::string> SwordPrefabs;   // per sword look
    std::string ManaCrystalPrefab;
    int32_t MinTilesBetweenPickUp = 0;
    int32_t MaxTilesBetweenPickUp = 0;
    int32_t MinTilesBetweenMana = 0;
    int32_t MaxTilesBetweenMana = 0;
    bool CollectibleSpamDebugMode = false;  // chances times 100, to see them
    // Tests of other parts that must meet no power on the way: the counters still advance,
    // nothing is placed.
    static inline bool DebugPlaceNothing = false;
    int32_t CollectibleMinTiles = 15;
    int32_t ShieldPrefabIndex = 0;  // the looks in use; the knight shows the same
    int32_t SwordPrefabIndex = 0;
    std::vector<PickUpType> TilesUntilPickupTypeKeys_s;
    std::vector<int32_t> TilesUntilPickupTypeValues_s;
    std::map<PickUpType, int32_t> TilesUntilPickupType;  // a kind waits for tiles with this TotalTiles
    std::vector<PickUpType> TilesBetweenPickupTypeKeys_s;
    std::vector<int32_t> TilesBetweenPickupTypeValues_s;
    std::map<PickUpType, int32_t> TilesBetweenPickupType;  // tiles since the same kind before another
    ObjectHandle compileDetector;
    std::vector<std::string> Collectibles;  // templates, one per collectible type in order

    // A collectible template as the rules see it, read from the scene data at start-up.
    struct CollectibleEntry {
        std::string templatePath;
        int32_t StartTile = 0;
        CollectibleType MyType = CollectibleType::BlackPearl;
    };
    const std::vector<CollectibleEntry>& CollectibleEntries() const { return collectibles; }

    // The gaps after the power potion and the mana upgrade, rounded halves to even.
    struct Gaps {
        int32_t minPU = 0, maxPU = 0, minMana = 0, maxMana = 0;
    };
    Gaps CurrentGaps() const;
    static int32_t RoundHalfToEven(double value);

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;

    // When the scene starts: tables, collectibles and the pool.
    void StartUp();
    void unserialize();
    void serialize();
    void restore();
    void ReadCollectibles();

    void BuildPickUpSpawnPool();
    void CreatePrefabPoolForPrefab(const std::string& prefab);
    // After the looks change (an upgrade, a progress reset): a new pool from the next frame on.
    // Every pick-up out on the path goes back first, so no tile holds an instance that dies.
    TaskId RebuildPickUpSpawnPool();

    // The rule for one new tile. `attachTo` nullptr: the first tile of a path.
    void UpdateTilePickUp(PathTile* tile, PathTile* attachTo);
    glm::vec3 GetValidPickupPosition(PickUpType type, PathTile* tile);
    bool CheckPickUpForPosition(PickUpType type, int32_t position) const;
    const std::string& TemplateFor(PickUpType type) const;
    GameObject* InstantiateAndPlacePickUp(PickUpType type, glm::vec3 offset, PathTile* tile);
    GameObject* InstantiateAndPlacePickUpLoadState(PickUpType type, glm::vec3 offset, PathTile* tile);
    const CollectibleEntry* GetRandomCollectible(PathTile* tile) const;
    glm::vec3 GetValidCollectiblePosition(const CollectibleEntry& c, PathTile* tile) const;
    GameObject* InstantiateAndPlaceCollectible(const CollectibleEntry& c, glm::vec3 offset, PathTile* tile);
    GameObject* InstantiateAndPlaceCollectibleLoadState(CollectibleType type, glm::vec3 offset, PathTile* tile);

    // Every pick-up out of the pool goes back to it and no tile links to one any more.
    void ReturnAllPickUps();

private:
    Task RebuildTask();
    GameObject* SpawnBeneath(const std::string& templ, PathTile& tile, glm::vec3 offset);
    static void TurnWithTile(GameObject& object, const PathTile& tile);

    std::vector<CollectibleEntry> collectibles;
};

}  // namespace brv

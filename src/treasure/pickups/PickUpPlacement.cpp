// The pick-up rules' decision for one new tile and the placing of what it chose.
#include "core/Log.h"
#include "core/Random.h"
#include "dungeon/PathTile.h"
#include "dungeon/TileVisualization.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "knight/Character.h"
#include "knight/KnightLinks.h"
#include "progression/ProgressManager.h"
#include "treasure/pickups/Collectible.h"
#include "treasure/pickups/PickUp.h"
#include "treasure/pickups/PickUpRuleManager.h"
#include "treasure/pickups/PowerPickups.h"

#include <algorithm>

namespace brv {
namespace {
// The loops over kinds run from Rampage to ManaCrystal by enum value, so a kind placed outside
// that range would get no tile count.
constexpr int32_t kFirstKind = int32_t(PickUpType::Rampage);
constexpr int32_t kLastKind = int32_t(PickUpType::ManaCrystal);
const glm::vec3 kTutorialSpot{0.0f, 0.5f, 0.0f};

int32_t Count(const std::map<PickUpType, int32_t>& table, PickUpType k) {
    auto it = table.find(k);
    // A kind missing from a table counts as 0, which as a starting tile means it is allowed from
    // the outset.
    return it == table.end() ? 0 : it->second;
}

bool Listed(const TileVisualization* viz, int32_t position) {
    // Without a visualization no grid point is barred.
    if (!viz) return false;
    const auto& invalid = viz->InvalidPickUpPositions;
    return std::find(invalid.begin(), invalid.end(), position) != invalid.end();
}
}  // namespace

// Carries the counts over from the preceding tile, then decides between nothing, a collectible,
// mana and a power-up, in that order of tests. The counts live on the tiles and not in the
// manager, so each tile continues from the one it is attached to.
void PickUpRuleManager::UpdateTilePickUp(PathTile* tile, PathTile* attachTo) {
    if (!tile) return;
    Specification& spec = tile->Spec;
    spec.TilesSincePickUpType.clear();
    // A tile with no predecessor starts the kinds' counts at 0 and gets no pick-up.
    if (!attachTo) {
        for (int32_t k = kFirstKind; k <= kLastKind; ++k) spec.TilesSincePickUpType[PickUpType(k)] = 0;
        return;
    }
    // The counts advance before any early return below, so tiles that stay empty or suppress
    // pick-ups still add to the gap.
    spec.TilesSinceLastPickUp = attachTo->Spec.TilesSinceLastPickUp + 1;
    for (int32_t k = kFirstKind; k <= kLastKind; ++k)
        spec.TilesSincePickUpType[PickUpType(k)] = Count(attachTo->Spec.TilesSincePickUpType, PickUpType(k)) + 1;

    const TileVisualization* viz = tile->Visualization.Get();
    if ((viz && viz->SupressPowerUp) || DebugPlaceNothing) return;

    // The tutorial bypasses gaps and chance: only the two marked tiles get anything, in the middle
    // lane at floor height.
    if (KnightLinks::TutorialMode()) {
        const int32_t id = viz ? viz->TutorialID : 0;
        if (id == TutorialSwordID) InstantiateAndPlacePickUp(PickUpType::Sword, kTutorialSpot, tile);
        else if (id == TutorialShieldID) InstantiateAndPlacePickUp(PickUpType::Shield, kTutorialSpot, tile);
        return;
    }

    const Gaps gaps = CurrentGaps();
    const int32_t n = spec.TilesSinceLastPickUp;
    const int32_t k = Count(spec.TilesSincePickUpType, PickUpType::ManaCrystal);
    bool mana = false;
    // Too early for either sort. If only one minimum is reached, the choice goes on below.
    if (n < gaps.minPU && k < gaps.minMana) return;
    // An overdue power-up is tested first and so wins over overdue mana. With neither overdue,
    // half of the tiles end here. The other half get mana while n is still below the power-up
    // minimum, else a power-up. With minimums of 10 and 15, for example, n = 7 and k = 20 pass the
    // test above and lead to mana, if k is within its maximum.
    if (n > gaps.maxPU) {
        mana = false;
    } else if (k > gaps.maxMana) {
        mana = true;
    } else {
        if (GameRandom().Range(0.0f, 100.0f) >= 50.0f) return;
        mana = n < gaps.minPU;
    }

    const Character* knight = Character::SharedInstance;
    const bool manaMad = knight && knight->ManaMad;
    const bool noneThisRun = !knight || knight->CollectablesThisRun.empty();
    // At most one collectible is offered once the run has none taken, and none during mana
    // madness. A missing knight counts as nothing taken. If no type is drawn or no point is free,
    // the tile goes on to an ordinary pick-up.
    if (!manaMad && noneThisRun && spec.TotalTiles > CollectibleMinTiles) {
        if (const CollectibleEntry* c = GetRandomCollectible(tile)) {
            const glm::vec3 at = GetValidCollectiblePosition(*c, tile);
            if (at != glm::vec3(0.0f)) {
                InstantiateAndPlaceCollectible(*c, at, tile);
                spec.TilesSinceLastPickUp = 0;  // the kinds' own counts run on
                return;
            }
        }
    }

    std::vector<PickUpType> candidates;
    if (mana) {
        if (spec.TotalTiles >= Count(TilesUntilPickupType, PickUpType::ManaCrystal))
            candidates.push_back(PickUpType::ManaCrystal);
    } else {
        // A kind needs both enough tiles in total and strictly more tiles since its last placing
        // than its gap: with a gap of 20, the 21st tile is the first to qualify.
        for (PickUpType kind : {PickUpType::Rampage, PickUpType::Shield, PickUpType::Sword})
            if (spec.TotalTiles >= Count(TilesUntilPickupType, kind) &&
                Count(spec.TilesSincePickUpType, kind) > Count(TilesBetweenPickupType, kind))
                candidates.push_back(kind);
    }
    // There is no switch to the other sort when nothing qualifies. The tile stays empty and the
    // counts run on, so a later tile can try again.
    if (candidates.empty()) return;
    const PickUpType kind = candidates[size_t(GameRandom().Range(0, int(candidates.size())))];
    const glm::vec3 at = GetValidPickupPosition(kind, tile);
    if (at == glm::vec3(0.0f)) return;
    // The counts are reset only after a successful spawn. A sword then zeroes the overall count
    // and its own, while shield, rampage and mana keep theirs.
    if (!InstantiateAndPlacePickUp(kind, at, tile)) return;
    spec.TilesSinceLastPickUp = 0;
    spec.TilesSincePickUpType[kind] = 0;
}

// Combines a kind's own grid rule with the knight's state at the moment of placing. Mana madness
// rules out rampage and mana crystals, a running rampage rules out another, and shields and swords
// depend on position alone.
bool PickUpRuleManager::CheckPickUpForPosition(PickUpType type, int32_t position) const {
    const Character* knight = Character::SharedInstance;
    const bool manaMad = knight && knight->ManaMad;
    const bool rampaging = knight && knight->Rampaging;
    switch (type) {
        case PickUpType::Rampage: return Rampage::OkayForPosition(position) && !manaMad && !rampaging;
        case PickUpType::Shield:
        case PickUpType::Sword: return ArmsPickup::OkayForPosition(position);
        case PickUpType::ManaCrystal: return ManaCrystal::OkayForPosition(position) && !manaMad;
        default: return false;
    }
}

// Gathers all the points that pass both the tile's list and the kind's rule, then draws one with
// equal chance. The zero vector tells the caller that none was left.
glm::vec3 PickUpRuleManager::GetValidPickupPosition(PickUpType type, PathTile* tile) {
    const TileVisualization* viz = tile ? tile->Visualization.Get() : nullptr;
    std::vector<int32_t> kept;
    for (int32_t p = PickUp::FirstPosition; p <= PickUp::LastPosition; ++p)
        if (!Listed(viz, p) && CheckPickUpForPosition(type, p)) kept.push_back(p);
    if (kept.empty()) return glm::vec3(0.0f);
    return PickUp::VectorPositionForPickUpPosition(kept[size_t(GameRandom().Range(0, int(kept.size())))]);
}

// Makes one draw for all types by walking the list and subtracting each chance. With two common
// types eligible, r = 0.0004 exceeds the first 0.00025, leaving 0.00015, which falls to the
// second. Owned types and those not yet due are skipped without subtracting, so their share
// becomes no collectible and does not raise the others. The result points into the collectibles
// vector and lasts only while that is unchanged.
const PickUpRuleManager::CollectibleEntry* PickUpRuleManager::GetRandomCollectible(PathTile* tile) const {
    if (!tile) return nullptr;
    float r = GameRandom().Range(0.0f, 1.0f);
    const float scale = CollectibleSpamDebugMode ? 100.0f : 1.0f;
    const ProgressManager* pm = ProgressManager::SharedInstance;
    for (const CollectibleEntry& c : collectibles) {
        if ((pm && pm->HasCollectible(c.MyType)) || c.StartTile > tile->Spec.TotalTiles) continue;
        const float q = scale * Collectible::GetChanceForType(c.MyType);
        if (r <= q) return &c;
        r -= q;
    }
    return nullptr;
}

glm::vec3 PickUpRuleManager::GetValidCollectiblePosition(const CollectibleEntry&, PathTile* tile) const {
    const TileVisualization* viz = tile ? tile->Visualization.Get() : nullptr;
    std::vector<int32_t> kept;
    // Only the three far floor points can remain, so a tile that lists 19, 20 and 21 as invalid
    // never gets a collectible.
    for (int32_t p = PickUp::FirstPosition; p <= PickUp::LastPosition; ++p)
        if (Collectible::OkayForPosition(p) && !Listed(viz, p)) kept.push_back(p);
    if (kept.empty()) return glm::vec3(0.0f);
    return PickUp::VectorPositionForPickUpPosition(kept[size_t(GameRandom().Range(0, int(kept.size())))]);
}

const std::string& PickUpRuleManager::TemplateFor(PickUpType type) const {
    // Returned by reference, so the empty string has to outlive the call. An index outside its
    // list ends up here too, and SpawnBeneath turns an empty name into nullptr.
    static const std::string none;
    switch (type) {
        case PickUpType::Rampage: return RampagePrefab;
        case PickUpType::Shield:
            return ShieldPrefabIndex >= 0 && size_t(ShieldPrefabIndex) < ShieldPrefabs.size()
                       ? ShieldPrefabs[size_t(ShieldPrefabIndex)] : none;
        case PickUpType::Sword:
            return SwordPrefabIndex >= 0 && size_t(SwordPrefabIndex) < SwordPrefabs.size()
                       ? SwordPrefabs[size_t(SwordPrefabIndex)] : none;
        case PickUpType::ManaCrystal: return ManaCrystalPrefab;
        default: return none;
    }
}

GameObject* PickUpRuleManager::SpawnBeneath(const std::string& templ, PathTile& tile, glm::vec3 offset) {
    if (templ.empty()) return nullptr;
    std::string error;
    GameObject* o = GetScene().Pools().Create(Pool).Spawn(templ, &tile.Object(), offset, glm::quat(1, 0, 0, 0), &error);
    if (!o) Log::Error("pick-up rules: " + error);
    return o;
}

// The offsets are authored for a tile facing North; this carries them to the tile's real facing.
void PickUpRuleManager::TurnWithTile(GameObject& object, const PathTile& tile) {
    // The turn goes about the vertical axis through the tile's centre, so the object changes lane
    // and facing with the tile but keeps its height.
    object.transform.RotateAround(tile.Object().transform.Position(), glm::vec3(0, 1, 0),
                                  tile.VisualizationRotationAngle());
}

// Spawns first and turns afterwards, since the turn works on the placed object. A non-null result
// also proves that the tile was not null. The LoadState variant below leaves the offset as given,
// without a turn.
GameObject* PickUpRuleManager::InstantiateAndPlacePickUp(PickUpType type, glm::vec3 offset, PathTile* tile) {
    GameObject* o = InstantiateAndPlacePickUpLoadState(type, offset, tile);
    if (o) TurnWithTile(*o, *tile);
    return o;
}

GameObject* PickUpRuleManager::InstantiateAndPlacePickUpLoadState(PickUpType type, glm::vec3 offset, PathTile* tile) {
    if (!tile) return nullptr;
    GameObject* o = SpawnBeneath(TemplateFor(type), *tile, offset);
    // Recorded only on success, so a failed spawn leaves the tile's earlier entry untouched.
    if (o) tile->pickup = o;
    return o;
}

GameObject* PickUpRuleManager::InstantiateAndPlaceCollectible(const CollectibleEntry& c, glm::vec3 offset,
                                                              PathTile* tile) {
    if (!tile) return nullptr;
    // The lift is added to the grid offset here, so the chosen point stays a plain grid value for
    // the caller's zero test.
    GameObject* o = SpawnBeneath(c.templatePath, *tile, offset + glm::vec3(0.0f, CollectibleLift, 0.0f));
    if (!o) return nullptr;
    TurnWithTile(*o, *tile);
    tile->collectible = o;
    return o;
}

GameObject* PickUpRuleManager::InstantiateAndPlaceCollectibleLoadState(CollectibleType type, glm::vec3 offset,
                                                                      PathTile* tile) {
    // The type's enum value is the index into this template list, so the list must keep the enum's
    // order. It is separate from the entries used for the random draw.
    if (!tile || int32_t(type) < 0 || size_t(type) >= Collectibles.size()) return nullptr;
    GameObject* o = SpawnBeneath(Collectibles[size_t(type)], *tile, offset);
    if (!o) return nullptr;
    // This path doubles the local scale and uses the offset as it stands, with neither the lift
    // nor the turn of the method above.
    o->transform.SetLocalScale(glm::vec3(2.0f));
    tile->collectible = o;
    return o;
}

}  // namespace brv

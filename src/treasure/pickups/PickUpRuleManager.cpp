/*
 * Loads the pick-up rules from template fields, keeps two distance tables per kind, and stocks the
 * pool that pick-ups are drawn from. Configure fills plain key and value lists; StartUp turns them
 * into maps, reads the collectible templates and builds the pool. A rebuild empties and destroys
 * the old pool, waits out the frame and stocks a new one with the looks the Loadout then gives.
 * CurrentGaps works from the configured limits and the Loadout afresh at each call.
 */
#include "treasure/pickups/PickUpRuleManager.h"

#include "core/EnumNames.h"
#include "core/Log.h"
#include "dungeon/PathTile.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "progression/Loadout.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

namespace brv {
namespace {
// Checks and loops treat the kinds as one unbroken run of enum values between these two; a kind
// added outside the run would be refused by ReadKind.
constexpr int32_t kFirstKind = int32_t(PickUpType::Rampage);
constexpr int32_t kLastKind = int32_t(PickUpType::ManaCrystal);

// Refuses enum values that parse but lie outside the run of kinds, and leaves v untouched when it
// fails.
bool ReadKind(const nlohmann::json& e, PickUpType& v) {
    const std::optional<PickUpType> k = FieldReader::EnumFrom<PickUpType>(e);
    if (!k || int32_t(*k) < kFirstKind || int32_t(*k) > kLastKind) return false;
    v = *k;
    return true;
}

void ReadKinds(FieldReader& r, const char* key, std::vector<PickUpType>& out) {
    r.List(key, out, "a list of pick-up kinds (Rampage, Shield, Sword, ManaCrystal)", ReadKind);
}

void FillTable(std::map<PickUpType, int32_t>& table, const std::vector<PickUpType>& keys,
               const std::vector<int32_t>& values) {
    table.clear();
    // Joins by index, and the last of a repeated key wins: keys Shield, Sword, Shield with values
    // 5, 8, 9 give Shield 9 and Sword 8.
    for (size_t i = 0; i < keys.size() && i < values.size(); ++i) table[keys[i]] = values[i];
    // emplace leaves present keys alone, so only the kinds not listed get 0, and afterwards each
    // kind has an entry.
    for (int32_t k = kFirstKind; k <= kLastKind; ++k) table.emplace(PickUpType(k), 0);
}

void WriteTable(const std::map<PickUpType, int32_t>& table, std::vector<PickUpType>& keys,
                std::vector<int32_t>& values) {
    keys.clear();
    values.clear();
    // The map iterates in enum order, so the lists come out sorted by kind, without duplicates and
    // paired by index as FillTable expects.
    for (const auto& [k, v] : table) {
        keys.push_back(k);
        values.push_back(v);
    }
}

// With three templates, index 5 becomes 2 and -1 becomes 0. The empty case is split off because
// std::clamp needs its upper bound not below the lower; the 0 it yields is no valid index into an
// empty list.
int32_t Clamp(int32_t index, size_t count) { return count == 0 ? 0 : std::clamp(index, 0, int32_t(count) - 1); }
}  // namespace

bool PickUpRuleManager::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("RampagePrefab", RampagePrefab, "a template name");
    r.Strings("ShieldPrefabs", ShieldPrefabs, "a list of template names");
    r.Strings("SwordPrefabs", SwordPrefabs, "a list of template names");
    r.String("ManaCrystalPrefab", ManaCrystalPrefab, "a template name");
    r.Int("MinTilesBetweenPickUp", MinTilesBetweenPickUp);
    r.Int("MaxTilesBetweenPickUp", MaxTilesBetweenPickUp);
    r.Int("MinTilesBetweenMana", MinTilesBetweenMana);
    r.Int("MaxTilesBetweenMana", MaxTilesBetweenMana);
    r.Bool("CollectibleSpamDebugMode", CollectibleSpamDebugMode);
    r.Int("CollectibleMinTiles", CollectibleMinTiles);
    ReadKinds(r, "TilesUntilPickupTypeKeys_s", TilesUntilPickupTypeKeys_s);
    r.Ints("TilesUntilPickupTypeValues_s", TilesUntilPickupTypeValues_s);
    ReadKinds(r, "TilesBetweenPickupTypeKeys_s", TilesBetweenPickupTypeKeys_s);
    r.Ints("TilesBetweenPickupTypeValues_s", TilesBetweenPickupTypeValues_s);
    r.Strings("Collectibles", Collectibles, "a list of template names");
    if (!r.Ok()) return false;
    // FillTable would silently drop the surplus of the longer list, so a mismatch is refused here.
    if (TilesUntilPickupTypeKeys_s.size() != TilesUntilPickupTypeValues_s.size() ||
        TilesBetweenPickupTypeKeys_s.size() != TilesBetweenPickupTypeValues_s.size()) {
        if (error) *error = "the pick-up tables' keys and values must pair up";
        return false;
    }
    // ReadCollectibles turns list positions into CollectibleType values; this bound keeps the last
    // position below Max.
    if (Collectibles.size() > size_t(CollectibleType::Max)) {
        if (error) *error = "Collectibles lists one template per collectible type (twelve at most)";
        return false;
    }
    return true;
}

void PickUpRuleManager::Awake() { SharedInstance = this; }

void PickUpRuleManager::OnDestroy() {
    // Another manager may have registered itself since; its pointer must survive this one's end.
    if (SharedInstance == this) SharedInstance = nullptr;
}

// ---- Tables and pool ----

void PickUpRuleManager::StartUp() {
    unserialize();
    ReadCollectibles();
    BuildPickUpSpawnPool();
}

void PickUpRuleManager::unserialize() {
    FillTable(TilesUntilPickupType, TilesUntilPickupTypeKeys_s, TilesUntilPickupTypeValues_s);
    FillTable(TilesBetweenPickupType, TilesBetweenPickupTypeKeys_s, TilesBetweenPickupTypeValues_s);
}

// Copies the maps back into the lists, so that changes made to the maps survive the next
// unserialize.
void PickUpRuleManager::serialize() {
    WriteTable(TilesUntilPickupType, TilesUntilPickupTypeKeys_s, TilesUntilPickupTypeValues_s);
    WriteTable(TilesBetweenPickupType, TilesBetweenPickupTypeKeys_s, TilesBetweenPickupTypeValues_s);
}

void PickUpRuleManager::restore() {
    // A live compileDetector marks the tables as already restored. Only when the handle is empty
    // are the maps refilled from the lists, which discards map changes not yet serialized.
    if (compileDetector) return;
    unserialize();
    compileDetector = GetScene().CreateObject("compileDetector", &Object());
}

// Skipped templates leave no gap, so a position in collectibles need not equal the collectible
// type; go by MyType instead.
void PickUpRuleManager::ReadCollectibles() {
    collectibles.clear();
    const TemplateLibrary* library = GetScene().Templates();
    for (size_t i = 0; i < Collectibles.size(); ++i) {
        CollectibleEntry entry;
        entry.templatePath = Collectibles[i];
        // The list position is only the starting value: a MyType read from the template replaces
        // it, and a mismatch is logged but the entry is kept.
        entry.MyType = CollectibleType(int32_t(i));
        const nlohmann::json* f = library ? library->ComponentFields(Collectibles[i], "Collectible") : nullptr;
        if (!f) {
            Log::Warning("pick-up rules: " + Collectibles[i] + " is not a collectible template; skipped");
            continue;
        }
        std::string why;
        FieldReader r(*f, &why);
        r.Int("StartTile", entry.StartTile);
        r.Enum("MyType", entry.MyType);
        if (!r.Ok()) {
            Log::Error("pick-up rules: " + Collectibles[i] + ": Collectible: " + why + "; skipped");
            continue;
        }
        if (entry.MyType != CollectibleType(int32_t(i)))
            Log::Warning("pick-up rules: collectible " + std::to_string(i) + " is " + std::string(EnumName(entry.MyType)) +
                         "; the list must follow the order of the collectible types");
        collectibles.push_back(entry);
    }
}

void PickUpRuleManager::CreatePrefabPoolForPrefab(const std::string& prefab) {
    if (prefab.empty()) return;
    std::string why;
    // Runs once per template and relies on Create handing back the pool already made under this
    // name. A failure is only logged, so the other templates still get in.
    if (!GetScene().Pools().Create(Pool).AddTemplate(prefab, 1, &why)) Log::Warning("pick-up pool: " + why);
}

void PickUpRuleManager::BuildPickUpSpawnPool() {
    // A store level beyond the list shows the last look. The indices are taken when the pool is
    // built, so a later upgrade needs a rebuild to show.
    ShieldPrefabIndex = Clamp(Loadout::Current().ShieldVisLevel(), ShieldPrefabs.size());
    SwordPrefabIndex = Clamp(Loadout::Current().SwordVisLevel(), SwordPrefabs.size());
    GetScene().Pools().Create(Pool);
    if (!GetScene().Templates()) return;  // a bare scene: nothing could be made
    CreatePrefabPoolForPrefab(RampagePrefab);
    CreatePrefabPoolForPrefab(ManaCrystalPrefab);
    CreatePrefabPoolForPrefab(TemplateFor(PickUpType::Sword));
    CreatePrefabPoolForPrefab(TemplateFor(PickUpType::Shield));
    for (const std::string& c : Collectibles) CreatePrefabPoolForPrefab(c);
}

void PickUpRuleManager::ReturnAllPickUps() {
    Scene& scene = GetScene();
    for (GameObject* o : scene.FindAllWithTag(PathTile::Tag))
        if (PathTile* tile = o->GetComponent<PathTile>()) {
            // Links are dropped before DespawnAll, so no tile still points at an object that has
            // gone back to the pool.
            tile->pickup.Reset();
            tile->collectible.Reset();
        }
    // Back beneath the pool, wherever they lie (on tiles, on treasure trails).
    if (SpawnPool* pool = scene.Pools().Get(Pool)) pool->DespawnAll();
}

TaskId PickUpRuleManager::RebuildPickUpSpawnPool() { return GetScene().Tasks().Start(this, RebuildTask()); }

Task PickUpRuleManager::RebuildTask() {
    // Held as a handle because the parent may be destroyed during the wait below; it is looked up
    // again before use.
    ObjectHandle hangsBeneath;
    if (SpawnPool* pool = GetScene().Pools().Get(Pool)) {
        if (GameObject* root = pool->Root()) hangsBeneath = root->Parent();
        ReturnAllPickUps();
        GetScene().Pools().Destroy(Pool);
    }
    // From Destroy until the new Create the pool is missing, so code that looks it up in between
    // must allow for null.
    co_await WaitEndOfFrame();
    // Created ahead of BuildPickUpSpawnPool so that the new root can take the old one's place in
    // the hierarchy before it is stocked.
    SpawnPool& fresh = GetScene().Pools().Create(Pool);
    if (GameObject* parent = hangsBeneath.Get())
        if (GameObject* root = fresh.Root()) root->SetParent(parent, false);
    BuildPickUpSpawnPool();
}

// ---- The rule for one tile ----

int32_t PickUpRuleManager::RoundHalfToEven(double value) {
    const double below = std::floor(value);
    const double rest = value - below;
    if (rest < 0.5) return int32_t(below);
    if (rest > 0.5) return int32_t(below) + 1;
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4. Negative values work
    // too: -2.5 has the floor -3, which is odd, so the result is -2.
    return std::fmod(below, 2.0) == 0.0 ? int32_t(below) : int32_t(below) + 1;
}

PickUpRuleManager::Gaps PickUpRuleManager::CurrentGaps() const {
    const Loadout& loadout = Loadout::Current();
    const float p = loadout.PotionEquipped(PotionTypes::Power) ? loadout.PowerPotionFactor() : 0.0f;
    // The potion scales all four gaps, while the mana factor is subtracted for the mana gaps
    // alone. With p 0.25 and m 0.25, a pick-up limit of 10 gives 7.5, rounded to 8, and a mana
    // limit of 20 gives 0.5 * 20 = 10. p and m must add up to less than 1 for the mana gaps to
    // stay positive.
    const float f = 1.0f - p;
    const float m = loadout.ManaFactor();
    Gaps g;
    g.minPU = RoundHalfToEven(f * float(MinTilesBetweenPickUp));
    g.maxPU = RoundHalfToEven(f * float(MaxTilesBetweenPickUp));
    g.minMana = RoundHalfToEven((f - m) * float(MinTilesBetweenMana));
    g.maxMana = RoundHalfToEven((f - m) * float(MaxTilesBetweenMana));
    return g;
}

}  // namespace brv

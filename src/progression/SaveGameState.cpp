/*
 * Turns the running path, knight, random stream and clock into an XML snapshot, and rebuilds the
 * run from one at the next start. Saving goes from SaveGame through Capture and Encode to the
 * file. Loading goes from Start through a delayed LoadGame to Decode, whose Check must accept the
 * data before Restore touches the scene. The static methods reach the live component, and through
 * it the file store, by SharedInstance, so they find no files before Awake or after OnDestroy.
 * Restore depends on its order: knight and path first, then pending starts, then random state and
 * clock.
 */
#include "progression/SaveGameState.h"

#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Random.h"
#include "dungeon/PathMaster.h"
#include "dungeon/PathRuleManager.h"
#include "engine/io/DataFolder.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"
#include "knight/Character.h"
#include "progression/ProgressFiles.h"
#include "progression/ProgressManager.h"
#include "progression/SnapshotXml.h"
#include "run/GameMaster.h"
#include "treasure/LootRuleManager.h"

#include <exception>
#include <set>

namespace brv {
namespace {

constexpr double kLoadDelaySeconds = 0.1;

// A name that can only be a template's own: no folders, no way out of one.
bool PlainName(const std::string& name) {
    // The ".." test below refuses the pair anywhere, so "a..b" fails although it has no folder in
    // it.
    if (name.empty() || name.size() > snapshotxml::maxTextLength) return false;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return false;
    if (name.find("..") != std::string::npos) return false;
    // Bytes are read as unsigned so that UTF-8 letters pass: 0xC3 is 195 here, but as a signed
    // char it would be -61, fall below 0x20 and be refused.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Members past the last real one ("Max", "AltitudeCount", ...) name nothing.
template <class E>
bool Below(E value, E end) {
    // The comparison is made on the number because a value read from a file may match no member.
    // The end itself is refused: with an end of 5, the values 0 to 4 pass.
    return int32_t(value) >= 0 && int32_t(value) < int32_t(end);
}

// Returns false on every call, so a check can report and leave in one statement. The caller may
// pass null when it does not want the reason.
bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// Counts elements and depth without recursion: a hostile file may nest far deeper than a stack.
bool CheckShape(pugi::xml_node root, std::string* why) {
    // Walks in document order with one node pointer and a depth counter that moves with it. The
    // root is depth 0, so an element at depth 16 passes and one at 17 is refused. Text nodes are
    // walked but not counted.
    size_t elements = 0;
    int depth = 0;
    pugi::xml_node node = root;
    while (node) {
        if (node.type() == pugi::node_element) {
            if (++elements > SaveGameState::MaxElements)
                return Fail(why, "more than " + std::to_string(SaveGameState::MaxElements) + " elements");
            if (depth > SaveGameState::MaxDepth)
                return Fail(why, "elements nested deeper than " + std::to_string(SaveGameState::MaxDepth));
        }
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // Climbs until an ancestor has a sibling still to visit, giving back one level per step.
        // For a root holding one child "a", which holds one "b", the walk goes 0, 1, 2, then
        // climbs to the root and ends. Stopping at the root keeps the walk from straying to nodes
        // beside it.
        while (node && node != root && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (!node || node == root) break;
        node = node.next_sibling();
    }
    return true;
}

// Ids run from 0 to 1073741823, half of what an int32_t holds, so a counter restored from a
// snapshot can still grow by about as much again before it overflows.
bool IdInRange(int32_t id) { return id >= 0 && id < SaveGameState::MaxTileID; }

}  // namespace

bool SaveGameState::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Bool("EnableSaveState", EnableSaveState);
    return r.Ok();
}

// Files given through UseFiles before this call are kept; otherwise the component makes and owns a
// store over the data folder. With neither, files stays null and nothing is saved or loaded.
void SaveGameState::Awake() {
    SharedInstance = this;
    if (!files)
        if (DataFolder* folder = GetScene().Services().data) {
            ownFiles = std::make_unique<FolderProgressFiles>(*folder);
            files = ownFiles.get();
        }
}

void SaveGameState::OnDestroy() {
    // Clears the pointer only if it is this component's own, so destroying an older instance does
    // not disconnect one that woke after it.
    if (SharedInstance == this) SharedInstance = nullptr;
}

// The pointer is borrowed: whoever passes it keeps ownership and must keep it alive while this
// component uses it.
void SaveGameState::UseFiles(ProgressFiles* f) { files = f; }

ProgressFiles* SaveGameState::Files() { return SharedInstance ? SharedInstance->files : nullptr; }

void SaveGameState::Start() {
    if (!EnableSaveState) return;
    Log::Info("Checking save game exists");
    if (!SaveGameStateExists()) return;
    Log::Info("save exists...loading!");
    // The load is run by the scheduler 0.1 seconds later, not inside Start. LoadGame looks for the
    // file again, since it may have gone in the meantime.
    GetScene().Tasks().Invoke(this, kLoadDelaySeconds, [this] { LoadGame(); });
}

bool SaveGameState::SaveGameStateExists() {
    ProgressFiles* f = Files();
    if (f && f->Exists(FileName)) return true;
    Log::Info("**************NO SAVE GAME FOUND***********");
    return false;
}

void SaveGameState::ClearSaveGame() {
    ProgressFiles* f = Files();
    if (!f) return;
    saveFilePath = f->Describe(FileName);
    Log::Info("deleting file: " + saveFilePath);
    // Existence is tested first so that having no snapshot, the usual case, is not logged as a
    // failed deletion.
    if (f->Exists(FileName) && !f->Delete(FileName)) Log::Warning("Could not delete the run snapshot " + saveFilePath);
}

// A missing path or knight leaves that part as constructed. The random state is read after both
// have been saved, so it is the state the stream has once they are done.
SaveGameStorage SaveGameState::Capture() {
    SaveGameStorage storage;
    if (const PathMaster* path = PathMaster::SharedInstance) storage.pms = path->SavePathMasterData();
    if (const Character* knight = Character::SharedInstance) storage.cs = knight->SaveCharacterData();
    const RandomGenerator::State state = GameRandom().GetState();
    storage.random = {state.s[0], state.s[1], state.s[2], state.s[3]};
    if (const SaveGameState* self = SharedInstance) {
        const GameTime& time = self->GetScene().Time();
        storage.clock = {time.PreciseTime(), time.FixedAccumulator()};
    }
    return storage;
}

std::string SaveGameState::Encode(const SaveGameStorage& storage) {
    pugi::xml_document document;
    snapshotxml::WriteValue(recordxml::BeginDocument(document, SaveGameStorage::RecordName), storage);
    // ParseDocument drops the zero bytes added here, so the padded text can be read back.
    return recordxml::PadToBufferCapacity(xml::ToString(document));
}

std::string SaveGameState::SerializeToStream() { return Encode(Capture()); }

bool SaveGameState::SaveGame() {
    Log::Info("Checking Saving Game!");
    SaveGameState* self = SharedInstance;
    if (!self || !self->EnableSaveState) {
        // With saving switched off, a snapshot from an earlier session is removed, so it cannot be
        // resumed later. With no instance, Files() is null and this call does nothing.
        ClearSaveGame();
        return false;
    }
    ProgressFiles* f = Files();
    if (!f) return false;  // no data folder: nothing is kept
    // The record and the snapshot must agree: what the run earned so far is in both or neither.
    if (ProgressManager* progress = ProgressManager::SharedInstance) progress->Save();
    Log::Info("Saving Game!");
    saveFilePath = f->Describe(FileName);
    try {
        const std::string bytes = SerializeToStream();
        std::string error;
        // A temporary and a rename: a write cut short leaves the old file or none, never half.
        if (!f->WriteDurable(FileName, bytes, &error)) {
            Log::Error("Could not write the run snapshot " + saveFilePath + ": " + error);
            return false;
        }
    } catch (const std::exception& e) {
        // Exceptions stop here and become a logged false, so a failed save does not throw into the
        // code that is leaving the game.
        Log::Error("Could not write the run snapshot " + saveFilePath + ": " + e.what());
        return false;
    } catch (...) {
        Log::Error("Could not write the run snapshot " + saveFilePath);
        return false;
    }
    Log::Info("Done saving Game state");
    return true;
}

// The predicates look up the live objects when called, not when built, and answer false if those
// are gone, which makes Check refuse the name. The sequence count is different: it is taken now,
// and stays 0 without a path and its rules.
SnapshotNames SaveGameState::GameNames() {
    SnapshotNames names;
    names.visualization = [](const std::string& name) {
        const PathMaster* path = PathMaster::SharedInstance;
        return path && path->Catalog().Find(name) != nullptr;
    };
    names.trail = [](const std::string& name) {
        const PathMaster* path = PathMaster::SharedInstance;
        const TemplateLibrary* library = path ? path->GetScene().Templates() : nullptr;
        const std::string templ = LootRuleManager::TrailTemplatePath(name);
        // Having a template of that name is not enough: it must also carry a TreasureTrail
        // component.
        return library && library->Has(templ) && library->ComponentFields(templ, "TreasureTrail") != nullptr;
    };
    names.loot = [](const std::string& name) {
        const LootRuleManager* loot = LootRuleManager::SharedInstance;
        if (!loot) return false;
        for (const std::string& t : loot->LootPrefabs)
            if (t == name) return true;
        return name == loot->ChestPrefab || name == loot->MimicPrefab;
    };
    if (const PathMaster* path = PathMaster::SharedInstance)
        if (const PathRuleManager* rules = path->RuleManager.Get()) names.sequences = int32_t(rules->PathSequences.size());
    return names;
}

// Stops at the first failure and puts its reason in why. It changes nothing in the world and takes
// the known names as an argument, so it can run without a game.
bool SaveGameState::Check(const SaveGameStorage& s, const SnapshotNames& names, std::string* why) {
    const PathMasterStorage& pms = s.pms;
    if (pms.ptStore.empty()) return Fail(why, "no tiles");
    if (pms.ptStore.size() > MaxTiles) return Fail(why, "more than " + std::to_string(MaxTiles) + " tiles");
    std::set<int32_t> ids;
    for (const PathTileStorage& t : pms.ptStore) {
        const std::string at = "tile " + std::to_string(t.UniqueID);
        if (!IdInRange(t.UniqueID)) return Fail(why, "tile id " + std::to_string(t.UniqueID) + " out of range");
        // insert reports false in second when the id is already in the set. The finished set is
        // used after the loop to look up the root tile.
        if (!ids.insert(t.UniqueID).second) return Fail(why, "tile id " + std::to_string(t.UniqueID) + " twice");
        // Each predicate is tested before it is called, because calling an empty std::function
        // throws. A missing predicate therefore counts as an unknown name.
        if (!PlainName(t.TileVizPrefabName) || !names.visualization || !names.visualization(t.TileVizPrefabName))
            return Fail(why, at + ": no visualization template named \"" + snapshotxml::Shown(t.TileVizPrefabName.c_str()) + "\"");
        // An empty trail name means a tile without a trail and is accepted.
        if (!t.TreasureTrailPrefabName.empty() &&
            (!PlainName(t.TreasureTrailPrefabName) || !names.trail || !names.trail(t.TreasureTrailPrefabName)))
            return Fail(why, at + ": no trail template named \"" + snapshotxml::Shown(t.TreasureTrailPrefabName.c_str()) + "\"");
        if (!Below(t.TileClass, TileClassification(EnumCount<TileClassification>())) ||
            t.TileClass == TileClassification::None)
            return Fail(why, at + ": no tile class");
        if (!Below(t.TileAltitude, LevelAltitude::AltitudeCount)) return Fail(why, at + ": altitude out of range");
        if (!Below(t.pickupType, PickUpType::PickUpTypeCount)) return Fail(why, at + ": pick-up kind out of range");
        // Keys and values are parallel lists, paired by position, so unequal lengths would leave a
        // key without its counter.
        if (t.TilesSinceClassKeys.size() != t.TilesSinceClassValues.size() ||
            t.TilesSincePickUpTypeKeys.size() != t.TilesSincePickUpTypeValues.size())
            return Fail(why, at + ": counter keys and values differ in number");
        // A set drops repeats, so a smaller size reveals one: keys 1, 2, 1 make a set of 2 from a
        // list of 3.
        if (std::set(t.TilesSinceClassKeys.begin(), t.TilesSinceClassKeys.end()).size() != t.TilesSinceClassKeys.size() ||
            std::set(t.TilesSincePickUpTypeKeys.begin(), t.TilesSincePickUpTypeKeys.end()).size() !=
                t.TilesSincePickUpTypeKeys.size())
            return Fail(why, at + ": a counter key twice");
        for (PickUpType key : t.TilesSincePickUpTypeKeys)
            if (!Below(key, PickUpType::PickUpTypeCount)) return Fail(why, at + ": pick-up counter out of range");
        // NoTile marks a side without a neighbour. Other ids are checked for range, not for being
        // in the snapshot; the same holds for the leaves and the removals below.
        for (int32_t side : t.PathConnections)
            if (side != PathTileStorage::NoTile && !IdInRange(side)) return Fail(why, at + ": neighbour id out of range");
        if (t.TotalTiles < 0 || t.TotalTiles >= MaxTileID) return Fail(why, at + ": tile count out of range");
        if (t.tileVizStore.TrapStateList.size() > 64) return Fail(why, at + ": too many trap states");
        if (t.TrailLoot.size() > 256) return Fail(why, at + ": too much loot");
        for (const TrailLootStorage& loot : t.TrailLoot)
            if (!names.loot || !names.loot(loot.Template) || loot.Template.find("..") != std::string::npos)
                return Fail(why, at + ": no loot template named \"" + snapshotxml::Shown(loot.Template.c_str()) + "\"");
        // NoTile in SequenceIndex means the tile is in no sequence, and the other two fields are
        // then not looked at. With 3 authored sequences, indices 0 to 2 pass.
        if (t.SequenceIndex != PathTileStorage::NoTile &&
            (t.SequenceIndex < 0 || t.SequenceIndex >= names.sequences || !IdInRange(t.SequenceTrackerTile) ||
             t.SequencePosition < -1 || t.SequencePosition > 1000))
            return Fail(why, at + ": path sequence out of range");
    }
    if (!ids.count(pms.RootPathTile)) return Fail(why, "the root tile " + std::to_string(pms.RootPathTile) + " is not in the snapshot");
    for (int32_t leaf : pms.PathTileLeaves)
        if (!IdInRange(leaf)) return Fail(why, "leaf id " + std::to_string(leaf) + " out of range");
    if (pms.pendingRemovals.size() > MaxTiles) return Fail(why, "too many removals");
    for (const PendingRemovalStorage& r : pms.pendingRemovals)
        if (!IdInRange(r.RootPathTile) || r.secondsLeft < 0.0 || r.secondsLeft > 10.0)
            return Fail(why, "a removal out of range");
    if (pms.rules.NextUniqueTileID < 0 || pms.rules.NextUniqueTileID >= MaxTileID)
        return Fail(why, "next tile id out of range");
    const CharacterStorage& cs = s.cs;
    // NoTile is accepted for both, so a knight may be saved without a current or next tile.
    for (int32_t id : {cs.NextTileID, cs.CurrentTileID})
        if (id != CharacterStorage::NoTile && !IdInRange(id)) return Fail(why, "knight's tile id out of range");
    if (cs.GameMasterMode != GameMode::Running) return Fail(why, "not a running game");
    if (cs.Mode == CharacterMode::Hold) return Fail(why, "the knight is not running");
    if (!Below(cs.CurrentSkin, SkinTypes::Max)) return Fail(why, "outfit out of range");
    for (CollectibleType c : cs.CollectablesThisRun)
        if (!Below(c, CollectibleType::Max)) return Fail(why, "collectible out of range");
    for (PotionTypes p : cs.PouchOPotion_PotionsUsed)
        if (!Below(p, PotionTypes::MAX)) return Fail(why, "potion out of range");
    if (cs.EquippedPotions.size() > size_t(PotionTypes::MAX) || cs.TrinketEquippedPotions.size() > size_t(PotionTypes::MAX))
        return Fail(why, "more potions than there are kinds");
    if (cs.AchievementsThisRun.size() > 64) return Fail(why, "too many achievements");
    for (int32_t n : {cs.Score, cs.lootCollected, cs.ScoreMultiplier, cs.MaximumScoreMultiplier, cs.ShieldBlocks,
                      cs.SwordBlocks, cs.ManaCount, cs.NumberOfFireballs, cs.TilesEntered, cs.RampageMultiplier})
        if (n < 0) return Fail(why, "a negative count");
    // OR-ing the words gives zero only when all four are zero, which is also how a
    // GeneratorStorage starts out, so a state that was never filled in is refused. Each word must
    // fit 32 bits because Restore narrows it to uint32_t.
    if (s.random.s0 | s.random.s1 | s.random.s2 | s.random.s3) {
        for (int64_t w : {s.random.s0, s.random.s1, s.random.s2, s.random.s3})
            if (w < 0 || w > int64_t(0xFFFFFFFFu)) return Fail(why, "random state out of range");
    } else {
        return Fail(why, "no random state");
    }
    if (s.clock.gameTime < 0.0 || s.clock.fixedAccumulator < 0.0f || s.clock.fixedAccumulator > 1.0f)
        return Fail(why, "game clock out of range");
    return true;
}

std::optional<SaveGameStorage> SaveGameState::Decode(std::string_view bytes, const SnapshotNames& names, std::string* why) {
    // The limit is 16777216 bytes and counts the zero padding too. It comes before parsing so that
    // an oversized file costs no parse.
    if (bytes.size() > MaxFileBytes) {
        Fail(why, "file larger than " + std::to_string(MaxFileBytes) + " bytes");
        return std::nullopt;
    }
    pugi::xml_document document;
    pugi::xml_node root;
    std::string reason;
    if (!recordxml::ParseDocument(bytes, SaveGameStorage::RecordName, document, root, reason)) {
        Fail(why, reason);
        return std::nullopt;
    }
    // Size and depth are settled before ReadValue goes through the tree.
    if (!CheckShape(root, why)) return std::nullopt;
    // Both parts must be present by name, so that an absent one is reported as missing and not
    // judged by its default values.
    if (!root.child("pms") || !root.child("cs")) {
        Fail(why, "the path or the knight is missing");
        return std::nullopt;
    }
    SaveGameStorage storage;
    snapshotxml::ReadContext context;
    snapshotxml::ReadValue(root, storage, context, "SaveGameStorage");
    if (context.Failed()) {
        Fail(why, context.error);
        return std::nullopt;
    }
    if (!Check(storage, names, why)) return std::nullopt;
    return storage;
}

// Expects storage that Check has accepted, and does not repeat those checks. The knight is loaded
// before the path, but his ApplySaveData waits until the path has been loaded and applied.
void SaveGameState::Restore(const SaveGameStorage& s) {
    Character* knight = Character::SharedInstance;
    PathMaster* path = PathMaster::SharedInstance;
    if (knight) knight->LoadSavedCharacter(s.cs);
    if (path) {
        path->LoadPathMasterData(s.pms);
        path->ApplyPathMasterData(s.pms);
    }
    if (knight) knight->ApplySaveData(s.cs);
    // What the restore made starts now, so its start-up draws (a crystal's turn) come before the
    // stream is put back, as they came before the snapshot in the run that was left.
    Scene& scene = GetScene();
    // Starting components may create more, so passes repeat until one adds none. If 120 components
    // become 125 in the first pass, the second records 125, sees no change and ends the loop. The
    // limit of 8 stops a chain that keeps creating.
    for (size_t made = 0, pass = 0; made != scene.ComponentCount() && pass < 8; ++pass) {
        made = scene.ComponentCount();
        scene.RunStarts();
    }
    // Last: rebuilding the tiles may draw; the run goes on from the draws it had left.
    RandomGenerator::State state;
    state.s[0] = uint32_t(s.random.s0);
    state.s[1] = uint32_t(s.random.s1);
    state.s[2] = uint32_t(s.random.s2);
    state.s[3] = uint32_t(s.random.s3);
    GameRandom().SetState(state);
    // Taken before RestoreClock replaces the time it is measured from. With a saved time of 95.0
    // and a present time of 0.5 the shift is 94.5, which moves the scheduler's game-time tasks
    // along with the clock.
    const double delta = s.clock.gameTime - scene.Time().PreciseTime();
    scene.Time().RestoreClock(s.clock.gameTime, s.clock.fixedAccumulator);
    scene.Tasks().ShiftGameTime(delta);
}

bool SaveGameState::DeserializeFromStream(std::string_view bytes, std::string* why) {
    // Decoding finishes before Restore is called, so a refused document returns from here with the
    // world as it was.
    std::optional<SaveGameStorage> storage = Decode(bytes, GameNames(), why);
    if (!storage) return false;
    if (SaveGameState* self = SharedInstance) self->Restore(*storage);
    return true;
}

bool SaveGameState::LoadGame() {
    ProgressFiles* f = Files();
    if (!f) return false;
    saveFilePath = f->Describe(FileName);
    Log::Info("checking file: " + saveFilePath);
    if (!f->Exists(FileName)) return false;
    Log::Info("File does exist: " + saveFilePath);
    std::string why;
    bool restored = false;
    // Read errors, refusals and exceptions all end with restored false and a reason in why, so the
    // log line and the deletion below are reached in each case.
    try {
        std::string whyNot;
        std::optional<std::string> bytes = f->ReadAll(FileName, &whyNot);
        if (!bytes) why = whyNot.empty() ? "cannot be read" : whyNot;
        else restored = DeserializeFromStream(*bytes, &why);
    } catch (const std::exception& e) {
        why = e.what();
    } catch (...) {
        why = "unknown error";
    }
    if (!restored) Log::Error("Run snapshot " + saveFilePath + " refused: " + why + "; starting normally");
    // A snapshot is used once; one that failed would fail again at every start.
    ClearSaveGame();
    if (!restored) return false;
    if (GameMaster* gm = GameMaster::SharedInstance) {
        // Paused is reset first so that Pause starts from an unpaused state, whatever the flag was
        // before.
        gm->Paused = false;
        gm->Pause();
    }
    return true;
}

}  // namespace brv

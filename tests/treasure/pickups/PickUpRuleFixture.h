#pragma once
// A bare scene with the pick-up rules, stand-in templates for each kind and for the twelve
// collectibles, and tiles made the way the path master makes them: linked, numbered, with a
// visualization, then given to the rules.
#include "core/Log.h"
#include "core/Random.h"
#include "dungeon/PathTile.h"
#include "dungeon/TileVisualization.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"
#include "knight/Character.h"
#include "progression/ProgressManager.h"
#include "support/TestLoadout.h"
#include "treasure/pickups/Collectible.h"
#include "treasure/pickups/PickUpComponents.h"
#include "treasure/pickups/PickUpRuleManager.h"
#include "treasure/pickups/PowerPickups.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace brv::testing {

class PickUpRuleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderrLevel(LogLevel::Error);
        SeedRandomStreams(11);
        RegisterPickUpComponents(library.Registry());
        for (const char* kind : {"Rampage", "Shield", "Sword", "ManaCrystal"})
            library.Add(std::string("T/") + kind, {{"name", kind}, {"components", {{{"type", kind}}}}});
        for (int i = 0; i < int(CollectibleType::Max); ++i)
            library.Add(CollectibleTemplate(i),
                        {{"name", "Collectible"},
                         {"components", {{{"type", "Collectible"}, {"MyType", i}, {"StartTile", 0}}}}});
        scene.SetTemplates(&library);
        rules = scene.CreateObject("PickUpRules")->AddComponent<PickUpRuleManager>();
        rules->RampagePrefab = "T/Rampage";
        rules->ShieldPrefabs = {"T/Shield"};
        rules->SwordPrefabs = {"T/Sword"};
        rules->ManaCrystalPrefab = "T/ManaCrystal";
    }
    void TearDown() override { Log::SetStderrLevel(LogLevel::Warning); }
    static std::string CollectibleTemplate(int i) { return "T/Collectible" + std::to_string(i); }

    void WithCollectibles() {
        rules->Collectibles.clear();
        for (int i = 0; i < int(CollectibleType::Max); ++i) rules->Collectibles.push_back(CollectibleTemplate(i));
    }
    // Kinds unlocked at `until` tiles and spaced by `between` (Rampage, Shield, Sword, ManaCrystal).
    void Tables(std::array<int32_t, 4> until, std::array<int32_t, 4> between) {
        const std::vector<PickUpType> kinds{PickUpType::Rampage, PickUpType::Shield, PickUpType::Sword,
                                            PickUpType::ManaCrystal};
        rules->TilesUntilPickupTypeKeys_s = rules->TilesBetweenPickupTypeKeys_s = kinds;
        rules->TilesUntilPickupTypeValues_s.assign(until.begin(), until.end());
        rules->TilesBetweenPickupTypeValues_s.assign(between.begin(), between.end());
    }
    void Gaps(int32_t minPU, int32_t maxPU, int32_t minMana, int32_t maxMana) {
        rules->MinTilesBetweenPickUp = minPU;
        rules->MaxTilesBetweenPickUp = maxPU;
        rules->MinTilesBetweenMana = minMana;
        rules->MaxTilesBetweenMana = maxMana;
    }
    void StartUp() { rules->StartUp(); }

    // The knight, with the two objects it looks for when it wakes.
    Character& Knight() {
        if (!knight) {
            GameObject* root = scene.CreateObject("Knight");
            GameObject* stage = scene.CreateObject("CharacterStage", root);
            scene.CreateObject("CharacterVisualization", stage);
            knight = root->AddComponent<Character>();
        }
        return *knight;
    }
    ProgressManager& Progress() {
        if (!progress) progress = scene.CreateObject("Progress")->AddComponent<ProgressManager>();
        return *progress;
    }

    // A tile on the cell ahead of `attachTo` (or the first of a path), with a visualization
    // that `edit` may change, not yet given to the rules.
    PathTile* Tile(PathTile* attachTo, CardinalDirection facing = CardinalDirection::North,
                   const std::function<void(TileVisualization&)>& edit = {}) {
        GameObject* o = scene.CreateObject("PathTile");
        o->SetTag(PathTile::Tag);
        PathTile* t = o->AddComponent<PathTile>();
        t->TileOrientation = facing;
        t->Spec.TotalTiles = attachTo ? attachTo->Spec.TotalTiles + 1 : 1;
        if (attachTo) o->transform.SetPosition(attachTo->Position() + glm::vec3(0, 0, PathTile::TileSize));
        TileVisualization* viz = scene.CreateObject("Visualization", o)->AddComponent<TileVisualization>();
        if (edit) edit(*viz);
        t->Visualization = viz;
        return t;
    }
    PathTile* Next(PathTile* attachTo, const std::function<void(TileVisualization&)>& edit = {}) {
        PathTile* t = Tile(attachTo, CardinalDirection::North, edit);
        rules->UpdateTilePickUp(t, attachTo);
        return t;
    }
    // A path of `count` tiles from a fresh first tile; `each` sees every tile after the rules ran.
    void Grow(int count, const std::function<void(PathTile* tile, PathTile* before)>& each) {
        PathTile* before = Tile(nullptr);
        rules->UpdateTilePickUp(before, nullptr);
        for (int i = 1; i < count; ++i) {
            PathTile* t = Next(before);
            each(t, before);
            before = t;
        }
    }
    static std::string KindOf(const GameObject* o) {
        if (!o) return "";
        if (o->GetComponent<Rampage>()) return "Rampage";
        if (o->GetComponent<Shield>()) return "Shield";
        if (o->GetComponent<Sword>()) return "Sword";
        if (o->GetComponent<ManaCrystal>()) return "ManaCrystal";
        if (o->GetComponent<Collectible>()) return "Collectible";
        return "?";
    }

    Scene scene;
    TemplateLibrary library;
    PickUpRuleManager* rules = nullptr;
    Character* knight = nullptr;
    ProgressManager* progress = nullptr;
    TestLoadout loadout;
};

}  // namespace brv::testing

#pragma once
// Enumerations kept in the progress record. Signed 32-bit with fixed values like the shared
// ones in core/GameEnums.h; the progress file writes their member names.
#include "core/EnumNames.h"
#include "progression/RecordTypeName.h"

#include <cstdint>

namespace brv {

// The twelve treasures of the vault; Max marks "none" (a tile without a collectible).
enum class CollectibleType : int32_t {
    BlackPearl = 0, CrystalSkull = 1, GoldenStitch = 2, GoldenTeapot = 3, HolyGrail = 4, PuzzleCube = 5,
    KingsCrown = 6, MingVase = 7, QueeStatue = 8, SilverAnkh = 9, TempleIdol = 10, Ruvaveror = 11, Max = 12
};

// Upgrade chains of the store; the buyable ones are Weapon to Loot.
enum class UpgradeType : int32_t { None = 0, Weapon = 1, Shield = 2, Mana = 3, Rampage = 4, Loot = 5, Max = 6 };

enum class TrinketType : int32_t {
    EquipOMatic = 0, PouchOPotions = 1, MoonRockSlippers = 2, MonkeyPaw = 3, TurkeyBone = 4, CrystalBaller = 5,
    ArmoryKey = 6, Max = 7
};

enum class PotionTypes : int32_t {
    NotDying = 0, Valor = 1, InsaneSpeed = 2, Extortion = 3, Power = 4, Fireball = 5, Thunderclap = 6,
    ManaMetabolism = 7, MAX = 8
};

// Outfits; Brevarion is the one every knight owns from the start.
enum class SkinTypes : int32_t {
    Brevarion = 0, MayorKnight = 1, ChickenSuit = 2, MarathonKnight = 3, DreadKnight = 4, Max = 5
};

BRV_ENUM_NAMES(CollectibleType, "BlackPearl", "CrystalSkull", "GoldenStitch", "GoldenTeapot", "HolyGrail",
               "PuzzleCube", "KingsCrown", "MingVase", "QueeStatue", "SilverAnkh", "TempleIdol", "Ruvaveror", "Max");
BRV_ENUM_NAMES(UpgradeType, "None", "Weapon", "Shield", "Mana", "Rampage", "Loot", "Max");
BRV_ENUM_NAMES(TrinketType, "EquipOMatic", "PouchOPotions", "MoonRockSlippers", "MonkeyPaw", "TurkeyBone",
               "CrystalBaller", "ArmoryKey", "Max");
BRV_ENUM_NAMES(PotionTypes, "NotDying", "Valor", "InsaneSpeed", "Extortion", "Power", "Fireball", "Thunderclap",
               "ManaMetabolism", "MAX");
BRV_ENUM_NAMES(SkinTypes, "Brevarion", "MayorKnight", "ChickenSuit", "MarathonKnight", "DreadKnight", "Max");

BRV_RECORD_TYPE_NAME(CollectibleType, "CollectibleType");
BRV_RECORD_TYPE_NAME(UpgradeType, "UpgradeType");
BRV_RECORD_TYPE_NAME(TrinketType, "TrinketType");
BRV_RECORD_TYPE_NAME(PotionTypes, "PotionTypes");
BRV_RECORD_TYPE_NAME(SkinTypes, "SkinTypes");

}  // namespace brv

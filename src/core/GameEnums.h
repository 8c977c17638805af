/*
 * Fixes the numeric values of the shared enumerations and registers a name list for each. EnumName
 * uses a member's value as an index into its list, and EnumFromName turns the index found back
 * into a value. The lists must therefore follow the values from 0 without gaps; a swapped pair
 * still compiles but yields wrong names in both directions. Adding or renumbering a member means
 * changing its list in the same step.
 */
#pragma once
// Enumerations shared across the game. All are signed 32-bit with fixed values: the rule
// tables use the values, saved files write the member names.
#include "core/EnumNames.h"

#include <cstdint>
#include <string_view>

namespace brv {

enum class GameMode : int32_t { None = 0, Staging = 1, Menu = 2, Running = 3, GameOver = 4 };

enum class CharacterMode : int32_t { Hold = 0, Run = 1, Dead = 2 };
// Starts at 0 for the left lane, whereas SafeLaneForResurrection keeps 0 for None and has Left at
// 1, so a cast between the two is off by one.
enum class Lane : int32_t { Left = 0, Middle = 1, Right = 2 };

enum class InputGesture : int32_t { None = 0, SwipeLeft = 1, SwipeRight = 2, SwipeUp = 3, SwipeDown = 4 };
enum class InputIntention : int32_t {
    None = 0, Slide = 1, Jump = 2, TurnLeft = 3, TurnRight = 4, TurnRandom = 5, ShiftLeft = 6, ShiftRight = 7
};

enum class DeathType : int32_t { None = 0, Default = 1, Wall = 2, Mimic = 3, JellyCube = 4 };

// Compass directions, clockwise seen from above; North is +z, East is +x.
enum class CardinalDirection : int32_t { North = 0, East = 1, South = 2, West = 3 };

// Numbered independently of GeneralTileClassification: Trap is 5 here and 3 there, so going from
// one to the other takes a mapping, not a cast.
enum class TileClassification : int32_t {
    None = 0, Straight = 1, TJunction = 2, LTurn = 3, RTurn = 4, Trap = 5, Obstacle = 6, LevelChangeDown = 7,
    LevelChangeUp = 8, Critter = 9, LeftT = 10, RightT = 11, MultiTile = 12, Treasure = 13, TileClassCount = 14
};
enum class GeneralTileClassification : int32_t {
    None = 0, Straight = 1, Turn = 2, Trap = 3, Obstacle = 4, LevelChange = 5, Critter = 6, SpecialTurn = 7,
    MultiTile = 8, Treasure = 9, GeneralTileClassCount = 10
};
enum class GeneralTrapType : int32_t {
    None = 0, SpikeTrap = 1, Pendulum = 2, WallBlades = 3, WallPress = 4, CWOD = 5, BatteringRam = 6, Portcullis = 7,
    GeneralTrapTypeCount = 8
};
// Values grow downwards: a larger number is a lower altitude.
enum class LevelAltitude : int32_t { High = 0, Middle = 1, Low = 2, AltitudeCount = 3 };
enum class SafeLaneForResurrection : int32_t { None = 0, Left = 1, Mid = 2, Right = 3 };
// There is no None here, so a zero-initialised value already means Beginning.
enum class SafePositionForResurrection : int32_t { Beginning = 0, Middle = 1, End = 2 };
enum class PickUpType : int32_t { None = 0, Rampage = 1, Shield = 2, Sword = 3, ManaCrystal = 4, PickUpTypeCount = 5 };

BRV_ENUM_NAMES(GameMode, "None", "Staging", "Menu", "Running", "GameOver");
BRV_ENUM_NAMES(CharacterMode, "Hold", "Run", "Dead");
BRV_ENUM_NAMES(Lane, "Left", "Middle", "Right");
BRV_ENUM_NAMES(InputGesture, "None", "SwipeLeft", "SwipeRight", "SwipeUp", "SwipeDown");
BRV_ENUM_NAMES(InputIntention, "None", "Slide", "Jump", "TurnLeft", "TurnRight", "TurnRandom", "ShiftLeft",
               "ShiftRight");
BRV_ENUM_NAMES(DeathType, "None", "Default", "Wall", "Mimic", "JellyCube");
BRV_ENUM_NAMES(CardinalDirection, "North", "East", "South", "West");
// The closing count member is named too, so EnumCount gives 15 for this type while TileClassCount
// itself is 14. Loops over real classes should stop at TileClassCount.
BRV_ENUM_NAMES(TileClassification, "None", "Straight", "TJunction", "LTurn", "RTurn", "Trap", "Obstacle",
               "LevelChangeDown", "LevelChangeUp", "Critter", "LeftT", "RightT", "MultiTile", "Treasure",
               "TileClassCount");
BRV_ENUM_NAMES(GeneralTileClassification, "None", "Straight", "Turn", "Trap", "Obstacle", "LevelChange", "Critter",
               "SpecialTurn", "MultiTile", "Treasure", "GeneralTileClassCount");
BRV_ENUM_NAMES(GeneralTrapType, "None", "SpikeTrap", "Pendulum", "WallBlades", "WallPress", "CWOD", "BatteringRam",
               "Portcullis", "GeneralTrapTypeCount");
BRV_ENUM_NAMES(LevelAltitude, "High", "Middle", "Low", "AltitudeCount");
BRV_ENUM_NAMES(SafeLaneForResurrection, "None", "Left", "Mid", "Right");
BRV_ENUM_NAMES(SafePositionForResurrection, "Beginning", "Middle", "End");
BRV_ENUM_NAMES(PickUpType, "None", "Rampage", "Shield", "Sword", "ManaCrystal", "PickUpTypeCount");

}  // namespace brv

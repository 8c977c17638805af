/*
 * Carries the knight's run state as plain values, with ids in place of pointers, so that it can
 * outlive the objects it came from. Character::SaveCharacterData fills a record,
 * LoadSavedCharacter copies most of it back, and ApplySaveData later turns the two tile ids into
 * tiles. VisitFields passes every data member with its name to a visitor. A new field therefore
 * needs four entries: the member, its line in VisitFields, and a copy in saving and in loading;
 * leave one out and the value is lost without an error.
 */
#pragma once
// The knight's part of the run snapshot: everything needed to go on with the run where it was
// left, with the camera, the game mode, the equipped potions and the trinkets' run state.
// Listed once (VisitFields) for the snapshot's writer and reader. The fields after the
// trinkets' list are the death state and the run's speed factors, which the knight needs to go
// on the same way after a death or during a power.
#include "core/GameEnums.h"
#include "progression/ProgressEnums.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

// The defaults are what remains when saving finds no object to read from. They are not a playable
// start: ScoreMultiplier is 0 here, while the decay in a run stops at 1.
struct CharacterStorage {
    static constexpr std::string_view RecordName = "CharacterStorage";
    // A tile id that names no tile. Older snapshots wrote 0, which is also a real id.
    static constexpr int32_t NoTile = -1;

    // Relative to the knight's parent, with the rotation as Euler angles; the camera's rotation
    // further down is a quaternion in world space.
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{0.0f};
    CharacterMode Mode = CharacterMode::Hold;
    float chompcool = 0.0f;
    float SwordSwinging = 0.0f;
    float CurrentRunSpeed = 0.0f;
    float ShiftSpeedFactor = 0.0f;
    float HeightAboveGround = 0.0f;
    float slideTimer = 0.0f;
    bool Sliding = false;
    Lane CurrentLane = Lane::Left;
    Lane NewLane = Lane::Left;
    bool isChangingLanes = false;
    bool allowTurns = false;
    bool allowLTurn = false;
    bool allowRTurn = false;
    bool Falling = false;
    float VerticalSpeed = 0.0f;
    // Begins as a copy of JumpSpeed in Configure and is kept separately, because JumpSpeed itself
    // is not part of the record.
    float tempJumpSp = 0.0f;
    bool Jumping = false;
    float TimeSinceLeavingGround = 0.0f;
    glm::vec3 CameraFocusPosition{0.0f};
    glm::vec3 CameraFollowPosition{0.0f};
    glm::vec3 PrevPosition{0.0f};
    glm::vec3 PrevStagePosition{0.0f};
    int32_t lootCollected = 0;
    float distanceTraveled = 0.0f;
    float RezTimer = 0.0f;
    float deadtimer = 0.0f;
    int32_t Score = 0;
    // Holds the fraction that Score drops. From 99.5 a gain of 0.5 makes 100; going on from the
    // whole number 99 it would make 99.5, which reads as 99.
    float ScoreFloat = 0.0f;
    int32_t ScoreMultiplier = 0;
    int32_t MaximumScoreMultiplier = 0;
    // The time gathered towards the next drop of the multiplier; the field after it is the base
    // from which the length of that wait is worked out.
    float MultiplierDecay = 0.0f;
    float MultiplierDecayTime = 0.0f;
    int32_t CrittersKilled = 0;
    int32_t ObstaclesSmashed = 0;
    bool Rampaging = false;
    float RampageTimer = 0.0f;
    int32_t RampageMultiplier = 0;
    // Above zero, this makes ApplySaveData show the shield; the sword's count does the same unless
    // a rampage is on.
    int32_t ShieldBlocks = 0;
    int32_t SwordBlocks = 0;
    bool ManaMad = false;
    int32_t ManaCount = 0;
    float ManaTimer = 0.0f;
    bool endManaMad = false;
    int32_t ManaMadCount = 0;
    float chompgap = 0.0f;
    bool autoAvoid = false;
    InputIntention TriggerIntent = InputIntention::None;
    float intentTimer = 0.0f;
    bool Fallen = false;
    bool InsaneSpeedActivated = false;
    std::vector<std::string> AchievementsThisRun;
    std::vector<CollectibleType> CollectablesThisRun;
    // World placement, unlike the focus and follow positions above, which are local to their
    // parents.
    glm::vec3 GameCameraPosition{0.0f};
    glm::quat GameCameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    GameMode GameMasterMode = GameMode::None;
    // Both ids start as NoTile and not as 0, because 0 would name a real tile.
    int32_t NextTileID = NoTile;
    int32_t CurrentTileID = NoTile;
    glm::vec3 CharacterStagePosition{0.0f};
    SkinTypes CurrentSkin = SkinTypes::Brevarion;
    // One flag per position in the potion manager's list, so the meaning rests on that list
    // keeping its order. The lengths may differ: loading copies only the shared part.
    std::vector<bool> EquippedPotions;
    // Read from the fireball object, so 0 stands both for a potion without charges and for no
    // fireball at all.
    int32_t NumberOfFireballs = 0;
    float FireballTimer = 0.0f;
    float LightningTimer = 0.0f;
    std::vector<bool> TrinketEquippedPotions;
    bool MonkeyPawFirstRez = false;
    bool MonkeyPawSecondRez = false;
    std::vector<PotionTypes> PouchOPotion_PotionsUsed;
    DeathType deathType = DeathType::None;
    bool DiedDuringMana = false;
    bool ManaMadUponRez = false;
    int32_t TilesEntered = 0;
    // The zeros here and in the speed factors below are only placeholders; saving always
    // overwrites them with the knight's own values.
    float GravityFactor = 0.0f;
    bool LightningCharged = false;
    float ManaSpeedFactor = 0.0f;
    float RampageSpeedFactor = 0.0f;
    glm::vec3 CharacterStageLocalPosition{0.0f};
    // False when no stage was there at saving, or when a record read back lacks the field and the
    // default stays; loading then falls back on the world position.
    bool HasStageLocalPosition = false;

    // Self is deduced as const or not, so one list can give a writer read-only references and a
    // reader ones it can fill. The visitor comes by reference and can keep its state from call to
    // call. It must accept every type used here, vectors of bool, strings and enums included.
    template <class Self, class V>
    static void VisitFields(Self& s, V& v) {
        // The name is a separate string, so renaming the member leaves it as it was; changing the
        // string changes what the visitor sees.
        v("position", s.position);
        v("rotation", s.rotation);
        v("scale", s.scale);
        v("Mode", s.Mode);
        v("chompcool", s.chompcool);
        v("SwordSwinging", s.SwordSwinging);
        v("CurrentRunSpeed", s.CurrentRunSpeed);
        v("ShiftSpeedFactor", s.ShiftSpeedFactor);
        v("HeightAboveGround", s.HeightAboveGround);
        v("slideTimer", s.slideTimer);
        v("Sliding", s.Sliding);
        v("CurrentLane", s.CurrentLane);
        v("NewLane", s.NewLane);
        v("isChangingLanes", s.isChangingLanes);
        v("allowTurns", s.allowTurns);
        v("allowLTurn", s.allowLTurn);
        v("allowRTurn", s.allowRTurn);
        v("Falling", s.Falling);
        v("VerticalSpeed", s.VerticalSpeed);
        v("tempJumpSp", s.tempJumpSp);
        v("Jumping", s.Jumping);
        v("TimeSinceLeavingGround", s.TimeSinceLeavingGround);
        v("CameraFocusPosition", s.CameraFocusPosition);
        v("CameraFollowPosition", s.CameraFollowPosition);
        v("PrevPosition", s.PrevPosition);
        v("PrevStagePosition", s.PrevStagePosition);
        v("lootCollected", s.lootCollected);
        v("distanceTraveled", s.distanceTraveled);
        v("RezTimer", s.RezTimer);
        v("deadtimer", s.deadtimer);
        v("Score", s.Score);
        v("ScoreFloat", s.ScoreFloat);
        v("ScoreMultiplier", s.ScoreMultiplier);
        v("MaximumScoreMultiplier", s.MaximumScoreMultiplier);
        v("MultiplierDecay", s.MultiplierDecay);
        v("MultiplierDecayTime", s.MultiplierDecayTime);
        v("CrittersKilled", s.CrittersKilled);
        v("ObstaclesSmashed", s.ObstaclesSmashed);
        v("Rampaging", s.Rampaging);
        v("RampageTimer", s.RampageTimer);
        v("RampageMultiplier", s.RampageMultiplier);
        v("ShieldBlocks", s.ShieldBlocks);
        v("SwordBlocks", s.SwordBlocks);
        v("ManaMad", s.ManaMad);
        v("ManaCount", s.ManaCount);
        v("ManaTimer", s.ManaTimer);
        v("endManaMad", s.endManaMad);
        v("ManaMadCount", s.ManaMadCount);
        v("chompgap", s.chompgap);
        v("autoAvoid", s.autoAvoid);
        v("TriggerIntent", s.TriggerIntent);
        v("intentTimer", s.intentTimer);
        v("Fallen", s.Fallen);
        v("InsaneSpeedActivated", s.InsaneSpeedActivated);
        v("AchievementsThisRun", s.AchievementsThisRun);
        v("CollectablesThisRun", s.CollectablesThisRun);
        v("GameCameraPosition", s.GameCameraPosition);
        v("GameCameraRotation", s.GameCameraRotation);
        v("GameMasterMode", s.GameMasterMode);
        // The bare ids are visited; finding the tiles for them is left to ApplySaveData.
        v("NextTileID", s.NextTileID);
        v("CurrentTileID", s.CurrentTileID);
        v("CharacterStagePosition", s.CharacterStagePosition);
        v("CurrentSkin", s.CurrentSkin);
        v("EquippedPotions", s.EquippedPotions);
        v("NumberOfFireballs", s.NumberOfFireballs);
        v("FireballTimer", s.FireballTimer);
        v("LightningTimer", s.LightningTimer);
        v("TrinketEquippedPotions", s.TrinketEquippedPotions);
        v("MonkeyPawFirstRez", s.MonkeyPawFirstRez);
        v("MonkeyPawSecondRez", s.MonkeyPawSecondRez);
        v("PouchOPotion_PotionsUsed", s.PouchOPotion_PotionsUsed);
        v("deathType", s.deathType);
        v("DiedDuringMana", s.DiedDuringMana);
        v("ManaMadUponRez", s.ManaMadUponRez);
        v("TilesEntered", s.TilesEntered);
        v("GravityFactor", s.GravityFactor);
        v("LightningCharged", s.LightningCharged);
        v("ManaSpeedFactor", s.ManaSpeedFactor);
        v("RampageSpeedFactor", s.RampageSpeedFactor);
        // The position is visited ahead of the flag that says whether it counts, so the two can be
        // judged only when the whole record has been read, as LoadSavedCharacter does.
        v("CharacterStageLocalPosition", s.CharacterStageLocalPosition);
        v("HasStageLocalPosition", s.HasStageLocalPosition);
    }
};

}  // namespace brv

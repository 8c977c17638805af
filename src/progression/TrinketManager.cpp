/*
 * Tracks which trinkets the player owns and wears, sells and equips them, and answers what the
 * worn ones do to a run. Configure fills the definitions, and Awake then builds the lookup and the
 * flag lists from them, so it has to come second. Changes go through the non-const Unlocked() and
 * Equipped(), which first bring the progress record's lists up to date and then hand them out, so
 * that Save stores what was changed. The effects ask Worn, which joins the feature switch, the
 * definition and the worn flag.
 */
#include "progression/TrinketManager.h"

#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/Random.h"
#include "engine/templates/FieldReader.h"
#include "knight/Character.h"
#include "progression/AchievementManager.h"
#include "progression/ProgressManager.h"
#include "services/AudioManager.h"
#include "ui/RunDisplayLinks.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

// Label colours: green as a trinket goes on, red as it comes off.
constexpr glm::vec4 kGreen{0, 1, 0, 1};
constexpr glm::vec4 kRed{1, 0, 0, 1};

// A price of 0 passes. The caller gets the message through the string its reader was built with.
bool ReadTrinket(FieldReader& r, Trinket& t) {
    r.Text("Name", t.Name);
    r.Text("Description", t.Description);
    r.Int("Price", t.Price);
    r.Enum("Type", t.Type);
    r.String("IconName", t.IconName, "an icon name");
    r.Require(t.Price >= 0, "Price must not be negative");
    return r.Ok();
}

// The bounds check lets a list shorter than the kinds answer false: with five flags, kind 6 is
// simply not set.
bool At(const std::vector<bool>& flags, TrinketType kind) {
    const auto i = int32_t(kind);
    return i >= 0 && size_t(i) < flags.size() && flags[size_t(i)];
}

}  // namespace

// The plain fields are written as they are read, but the trinket list is swapped in at the very
// end, so a mistake in one entry leaves the earlier definitions standing.
bool TrinketManager::Configure(const nlohmann::json& fields, std::string* error) {
    FieldReader r(fields, error);
    r.Bool("TrinketFeatureEnabled", TrinketFeatureEnabled);
    r.Int("PotionPouchInterval", PotionPouchInterval);
    r.Int("MonkeyPawFirstDistance", MonkeyPawFirstDistance);
    r.Int("MonkeyPawSecondDistance", MonkeyPawSecondDistance);
    r.Text("MonkeyPawProc", MonkeyPawProc);
    r.Text("ShieldProc", ShieldProc);
    r.Text("WeaponProc", WeaponProc);
    r.Text("ChuggedSuffix", ChuggedSuffix);
    // FixedUpdate multiplies the interval by the potions given plus one. With 0 each threshold
    // would be 0 and the pouch would pour out a potion per step until none were left.
    r.Require(PotionPouchInterval > 0, "PotionPouchInterval must be above 0");
    if (!r.Ok()) return false;
    const nlohmann::json* list = r.Find("Trinkets");
    // Leaving the list out is no mistake: the definitions already there stay.
    if (!list) return true;
    if (!list->is_array()) {
        r.Fail("Trinkets", "a list of trinkets");
        return false;
    }
    std::vector<Trinket> read;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string at = "Trinkets[" + std::to_string(i) + "]";
        if (!(*list)[i].is_object()) {
            r.Require(false, at + " must be an object");
            return false;
        }
        // The entry's reader gets its own message, so the place can be put in front of it, as in
        // "Trinkets[2]: ...".
        std::string inner;
        FieldReader t((*list)[i], &inner);
        Trinket trinket;
        if (!ReadTrinket(t, trinket)) {
            r.Require(false, at + ": " + inner);
            return false;
        }
        // Each kind's entry is also read at its index.
        const auto expected = TrinketType(int32_t(i));
        // The flag lists have one entry per definition but are indexed by kind, so entry 2 must be
        // kind 2. A shorter list passes, and the kinds past its end then have no definition. The
        // index is compared with Max first, which keeps the message from asking the name of a kind
        // that does not exist.
        if (i >= size_t(TrinketType::Max) || trinket.Type != expected) {
            r.Require(false, at + " must be the " +
                                 (i < size_t(TrinketType::Max) ? std::string(EnumName(expected)) : std::string("none")) +
                                 " trinket (the trinkets go in kind order, EquipOMatic to ArmoryKey)");
            return false;
        }
        read.push_back(std::move(trinket));
    }
    Trinkets = std::move(read);
    return true;
}

void TrinketManager::Awake() {
    SharedInstance = this;
    TrinketLookup.clear();
    UnlockedTrinkets.clear();
    EquippedTrinkets.clear();
    for (const Trinket& t : Trinkets) {
        // The lookup points into Trinkets itself. Refilling or growing that vector afterwards
        // leaves the pointers dangling until Awake has run again.
        TrinketLookup[t.Type] = &t;
        UnlockedTrinkets.push_back(false);
        EquippedTrinkets.push_back(false);
    }
    // The achievements' start-up check counts the trinkets owned, so it loads them first.
    if (AchievementManager* achievements = AchievementManager::SharedInstance)
        achievements->LoadTrinketInfo = [this] { LoadInfo(); };
}

void TrinketManager::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
    // The hook captures this manager, so it must not outlive it.
    if (AchievementManager* achievements = AchievementManager::SharedInstance) achievements->LoadTrinketInfo = nullptr;
}

const Trinket* TrinketManager::Definition(TrinketType kind) const {
    const auto it = TrinketLookup.find(kind);
    return it == TrinketLookup.end() ? nullptr : it->second;
}

// ---- owned and worn lists

// The record's lists are the ones in force as soon as there is a record: a question asked
// before the manager started (a purchase made at start-up) must not see an older answer.
std::vector<bool>& TrinketManager::Unlocked() {
    ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm) return UnlockedTrinkets;
    LoadInfo();  // pads again too: the record may have been loaded anew since
    return pm->ProgressStore.UnlockedTrinkets;
}

std::vector<bool>& TrinketManager::Equipped() {
    ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm) return EquippedTrinkets;
    LoadInfo();
    return pm->ProgressStore.EquippedTrinkets;
}

const std::vector<bool>& TrinketManager::Unlocked() const {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    // A const question cannot load, so until LoadInfo has run an empty record list means "not
    // filled yet" and the manager's own list answers. A list that has entries is read as it is,
    // perhaps still too short, which At allows for.
    if (!pm || (!infoLoaded && pm->ProgressStore.UnlockedTrinkets.empty())) return UnlockedTrinkets;
    return pm->ProgressStore.UnlockedTrinkets;
}

const std::vector<bool>& TrinketManager::Equipped() const {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm || (!infoLoaded && pm->ProgressStore.EquippedTrinkets.empty())) return EquippedTrinkets;
    return pm->ProgressStore.EquippedTrinkets;
}

void TrinketManager::PadLists() {
    ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm) return;
    // Lists only grow here: five saved flags with seven definitions gain two false ones, while a
    // longer list keeps its surplus.
    for (std::vector<bool>* list : {&pm->ProgressStore.UnlockedTrinkets, &pm->ProgressStore.EquippedTrinkets})
        if (list->size() < Trinkets.size()) list->resize(Trinkets.size(), false);
}

// May run again at each access, because only an empty record list is filled from the manager's;
// flags already in the record are not overwritten.
void TrinketManager::LoadInfo() {
    ProgressManager* pm = ProgressManager::SharedInstance;
    if (!pm) return;
    Progress& record = pm->ProgressStore;
    if (record.EquippedTrinkets.empty()) record.EquippedTrinkets = EquippedTrinkets;
    if (record.UnlockedTrinkets.empty()) record.UnlockedTrinkets = UnlockedTrinkets;
    // A record from a game with fewer trinkets would otherwise be read past its end.
    PadLists();
    infoLoaded = true;
}

void TrinketManager::Reset() {
    // The manager's lists have to be cleared as well: LoadInfo copies them into the emptied
    // record, and old flags would come straight back. The record changes in memory here and is not
    // saved.
    UnlockedTrinkets.assign(Trinkets.size(), false);
    EquippedTrinkets.assign(Trinkets.size(), false);
    if (ProgressManager* pm = ProgressManager::SharedInstance) {
        pm->ProgressStore.UnlockedTrinkets.clear();
        pm->ProgressStore.EquippedTrinkets.clear();
    }
    LoadInfo();
}

void TrinketManager::Save() {
    if (ProgressManager* pm = ProgressManager::SharedInstance) pm->Save();
}

// ---- questions

bool TrinketManager::Worn(TrinketType kind) const {
    // Switching the feature off silences the effects without touching the lists, so what was worn
    // counts again when it is switched on.
    return TrinketFeatureEnabled && Definition(kind) && At(Equipped(), kind);
}

bool TrinketManager::IsTrinketEquipped(TrinketType kind) const {
    if (!Definition(kind)) {
        Log::Error("ERROR: Trinket not found.");
        return false;
    }
    return At(Equipped(), kind) && TrinketFeatureEnabled;
}

bool TrinketManager::IsTrinketUnlocked(TrinketType kind) const {
    if (!Definition(kind)) {
        Log::Error("ERROR: Trinket not found.");
        return false;
    }
    // Ownership does not depend on the feature switch, unlike wearing.
    return At(Unlocked(), kind);
}

int TrinketManager::NumberTrinketsEquipped() const {
    int n = 0;
    // Counting by definition leaves out surplus flags of a longer saved list. Trinkets worn while
    // the feature is off still count.
    for (const auto& [kind, trinket] : TrinketLookup) n += At(Equipped(), kind) ? 1 : 0;
    return n;
}

// ---- buying and wearing

bool TrinketManager::PurchaseTrinket(TrinketType kind, std::string* why) {
    // Each reason to refuse is checked before the first change, which is what lets a false answer
    // promise that nothing happened.
    ProgressManager* pm = ProgressManager::SharedInstance;
    const Trinket* trinket = Definition(kind);
    if (!trinket) {
        Log::Error("ERROR: Trinket not found.");
        if (why) *why = "there is no such trinket";
        return false;
    }
    if (!pm) {
        if (why) *why = "there is no progress record";
        return false;
    }
    if (IsTrinketUnlocked(kind)) {
        if (why) *why = trinket->Name + " is owned already";
        return false;
    }
    // Exactly the price is enough: a trinket at 75000 sells with 75000 loot and is refused with
    // 74999.
    if (pm->GetCurrentLoot() < trinket->Price) {
        if (why)
            *why = "not enough loot for " + trinket->Name + ": it costs " + std::to_string(trinket->Price) +
                   ", there is " + std::to_string(pm->GetCurrentLoot());
        return false;
    }
    UnlockTrinket(kind);
    pm->SpendLoot(trinket->Price, true);
    AudioManager::Play("Buystuff_02");
    if (OnAnalyticsEvent) OnAnalyticsEvent("Trinket Purchased", "Trinket", trinket->Name);
    return true;
}

// Grants the trinket without asking for loot; PurchaseTrinket does the charging.
void TrinketManager::UnlockTrinket(TrinketType kind) {
    if (!Definition(kind)) {
        Log::Error("ERROR: Trinket not found.");
        return;
    }
    // Unlocked() has padded the list to the definitions and the kind is known to be defined, so
    // the index below is in range.
    std::vector<bool>& owned = Unlocked();  // the record's, from now on
    owned[size_t(kind)] = true;
    // Counted after the new flag is set, so the seventh trinket itself brings the progress; six
    // owned bring none.
    if (std::count(owned.begin(), owned.end(), true) > 6)
        if (ProgressManager* pm = ProgressManager::SharedInstance) pm->AddProgressToAchievement("A-41", 1, true);
    Save();
}

bool TrinketManager::EquipTrinket(TrinketType kind, std::string* why) {
    const Trinket* trinket = Definition(kind);
    if (!trinket) {
        Log::Error("ERROR: Trinket not found.");
        if (why) *why = "there is no such trinket";
        return false;
    }
    // Tested ahead of the label, the flag and the sound, so a refusal shows and changes nothing.
    if (NumberTrinketsEquipped() >= maxEquipped) {
        if (why) *why = "two trinkets are worn already";
        return false;
    }
    RunDisplayLinks::PlayPotionLabel("+" + trinket->Name, kGreen);
    Equipped()[size_t(kind)] = true;
    Save();
    AudioManager::Play("shield_pickup");
    return true;
}

void TrinketManager::UnEquipTrinket(TrinketType kind) {
    const Trinket* trinket = Definition(kind);
    if (!trinket) {
        Log::Error("ERROR: Trinket not found.");
        return;
    }
    Equipped()[size_t(kind)] = false;
    AudioManager::Play("general_button_tap");
    RunDisplayLinks::PlayPotionLabel("-" + trinket->Name, kRed);
    Save();
}

void TrinketManager::ReportEquippedTrinkets() const {
    if (!OnAnalyticsEvent) return;
    // Asking Worn means that nothing is reported while the feature is off.
    for (const Trinket& t : Trinkets)
        if (Worn(t.Type)) OnAnalyticsEvent("Trinket Used", "Trinket", t.Name);
}

// ---- Monkey Paw

bool TrinketManager::CheckMonkeyPawRez() const {
    if (!Worn(TrinketType::MonkeyPaw)) return false;
    const Character* knight = Character::SharedInstance;
    const float distance = knight ? knight->distanceTraveled : 0.0f;
    // Each life has its own distance, and both comparisons are strict: with the defaults, 3000
    // gives nothing yet and 3001 allows the first. Once that is spent, the second needs more than
    // 10000.
    return (MonkeyPawFirstRez && distance > float(MonkeyPawFirstDistance)) ||
           (MonkeyPawSecondRez && distance > float(MonkeyPawSecondDistance));
}

void TrinketManager::ConsumeMonkeyPawRez() {
    // Does not check whether a life is due, so CheckMonkeyPawRez has to have said yes. The first
    // life goes first: a knight falling at 12000 with both spends it and still has the second.
    if (MonkeyPawFirstRez) MonkeyPawFirstRez = false;
    else MonkeyPawSecondRez = false;
    RunDisplayLinks::TriggerProc(MonkeyPawProc);
}

// ---- Pouch O Potions

void TrinketManager::ClearUsedPotions() {
    // Forgets the drinks but leaves PotionPouchActive alone; CheckPotionPouchActive decides that.
    PotionsUsed.clear();
    PotionsChugged = 0;
}

void TrinketManager::SetRunState(const RunState& state) {
    MonkeyPawFirstRez = state.MonkeyPawFirstRez;
    MonkeyPawSecondRez = state.MonkeyPawSecondRez;
    PotionsUsed = state.PotionsUsed;
    // The pouch's count is worked out from PotionsUsed, so the list must be in place before this
    // call.
    LoadPouchOPotionsState();
}

void TrinketManager::FixedUpdate() {
    if (!PotionPouchActive) return;
    const Character* knight = Character::SharedInstance;
    if (!knight || knight->Mode != CharacterMode::Run) return;
    // With an interval of 100 and two potions given, the third is due at 300, that distance
    // included. One step gives at most one potion, so a long jump ahead is caught up over several
    // steps.
    if (knight->distanceTraveled < float(PotionPouchInterval) * float(PotionsChugged + 1)) return;
    if (ChugRandomPotion()) {
        if (ProgressManager* pm = ProgressManager::SharedInstance) pm->AddProgressToAchievement("A-40", 1, false);
    } else {
        // Every kind is used up: nothing more to give this run.
        PotionPouchActive = false;
    }
}

// ---- other effects

void TrinketManager::IncrementEquipOMatic() {
    if (!Worn(TrinketType::EquipOMatic)) return;
    Character* knight = Character::SharedInstance;
    if (!knight) return;
    // The free swing or block changes how the run goes, so the run's stream draws it.
    RandomGenerator& random = GameRandom();
    // One chance in five that anything is given, then an even split: about a tenth of the calls
    // bring a shield and a tenth a weapon. The second draw happens only after the first succeeds;
    // adding or moving a draw shifts what the run's stream yields afterwards.
    if (random.Range(0.0f, 1.0f) >= equipOMaticChance) return;
    if (random.Range(0.0f, 1.0f) <= 0.5f) {
        knight->GetShield(1);
        AudioManager::Play("shield_pickup");
        RunDisplayLinks::TriggerProc(ShieldProc);
    } else {
        knight->GetSword(1);
        AudioManager::Play("weapon_pickup");
        RunDisplayLinks::TriggerProc(WeaponProc);
    }
}

float TrinketManager::GetMoonMultiplier() const {
    const Character* knight = Character::SharedInstance;
    // Holds only in mid-jump and outside mana madness; otherwise the factor is 1, which leaves a
    // product unchanged.
    if (Worn(TrinketType::MoonRockSlippers) && knight && knight->Jumping && !knight->ManaMad) return moonMultiplier;
    return 1.0f;
}

// Zero when not worn, so the result can be added to a duration without asking first.
float TrinketManager::BoneAmuletExtendRampage() const { return Worn(TrinketType::TurkeyBone) ? RampageExtension : 0.0f; }

}  // namespace brv

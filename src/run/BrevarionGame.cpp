/*
 * Puts the game together on top of the engine and reports on it while it runs. Component types are
 * first registered by name with the engine's templates; then the level is instantiated, either
 * directly or behind a loading screen that runs a list of load steps, and callbacks are hung on
 * the managers the level brought with it. From then on the code reaches the game through the
 * SharedInstance pointers, and a missing one leaves out its part of the work. The engine pointer
 * kept by BuildScene is what lets the status and the overlay read scene counts and frame time.
 */
#include "run/BrevarionGame.h"

#include "core/EnumNames.h"
#include "core/Log.h"
#include "dungeon/PathMaster.h"
#include "dungeon/PathRuleManager.h"
#include "dungeon/PathTile.h"
#include "dungeon/Scenery.h"
#include "dungeon/TileVisualization.h"
#include "engine/app/Engine.h"
#include "engine/time/GameTime.h"
#include "engine/physics/PhysicsScene.h"
#include "knight/Character.h"
#include "knight/Footsteps.h"
#include "knight/KnightWeight.h"
#include "knight/RunJuice.h"
#include "knight/GameCamera.h"
#include "knight/InputManager.h"
#include "run/GameMaster.h"
#include "progression/SaveGameState.h"
#include "run/Loader.h"
#include "run/OutsideServices.h"
#include "services/AudioManager.h"
#include "services/SceneEffects.h"
#include "services/SoundTriggers.h"
#include "knight/CharTrigger.h"
#include "knight/CharacterCollision.h"
#include "knight/TriggerVolumes.h"
#include "knight/SwipeVisualization.h"
#include "knight/LootGrabber.h"
#include "knight/TurkeySword.h"
#include "treasure/LootComponents.h"
#include "treasure/pickups/PickUpComponents.h"
#include "hazards/traps/TrapComponents.h"
#include "hazards/critters/CritterComponents.h"
#include "hazards/AbstractObstacle.h"
#include "progression/AchievementManager.h"
#include "progression/ObjectiveManager.h"
#include "progression/ProgressManager.h"
#include "progression/PotionCompanions.h"
#include "progression/PotionManager.h"
#include "progression/SkinManager.h"
#include "progression/StoreManager.h"
#include "progression/TrinketManager.h"
#include "knight/RagdollAfterEffects.h"
#include "rig/Biped.h"
#include "tutorial/TutorialManager.h"
#include "ui/DialogBox.h"
#include "ui/DialogBoxVariants.h"
#include "ui/DialogManager.h"
#include "ui/FrameRateLabel.h"
#include "ui/GameOptions.h"
#include "ui/GameText.h"
#include "ui/RunDisplay.h"
#include "ui/OptionsScreen.h"
#include "ui/AccessibilityPanel.h"
#include "ui/ControlsScreen.h"
#include "ui/SubtitleDisplay.h"
#include "ui/HighContrastLook.h"
#include "services/AccessCues.h"
#include "ui/ResetProgress.h"
#include "ui/Credits.h"
#include "ui/FeatsScreens.h"
#include "ui/GameOverScreen.h"
#include "ui/MainMenuGUI.h"
#include "ui/MenuGUICamera.h"
#include "ui/MenuInputAids.h"
#include "ui/NewsPanel.h"
#include "ui/ScreenWipe.h"
#include "ui/StoreGUI.h"

#include "engine/pool/PoolManager.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace brv {

// The string is the key a type is registered under and is separate from the C++ name, so renaming
// a class does not rename its key. RegisterGameComponents calls this itself, so a registry filled
// there needs no second call.
void RegisterMenuComponents(ComponentRegistry& registry) {
    registry.Register<MenuGUICamera>("MenuGUICamera");
    registry.Register<ScreenWipe>("ScreenWipe");
    registry.Register<MainMenuGUI>("MainMenuGUI");
    registry.Register<BuyCountBadge>("BuyCountBadge");
    registry.Register<NewsPanel>("NewsPanel");
    registry.Register<NewsItem>("NewsItem");
    registry.Register<Credits>("Credits");
    registry.Register<TitleFade>("TitleFade");
    registry.Register<EnableSubGUI>("EnableSubGUI");
    registry.Register<UIEnterAsClick>("UIEnterAsClick");
    registry.Register<UIEscapeAsClick>("UIEscapeAsClick");
    registry.Register<StartDisabled>("StartDisabled");
    registry.Register<MenuButton>("MenuButton");
    registry.Register<AttentionPulse>("AttentionPulse");
    registry.Register<MenuScreens>("MenuScreens");
    registry.Register<GameOverScreen>("GameOverScreen");
    RegisterOutsideComponents(registry);
}

// Has to run before anything is instantiated from the templates, the loading screen included,
// which is why both ways of building call it first. A component type added to the game needs an
// entry here or in one of the group functions called from here.
void RegisterGameComponents(ComponentRegistry& registry) {
    registry.Register<GameMaster>("GameMaster");
    registry.Register<SaveGameState>("SaveGameState");
    registry.Register<Character>("Character");
    registry.Register<Footsteps>("Footsteps");
    registry.Register<KnightWeight>("KnightWeight");
    registry.Register<RunJuice>("RunJuice");
    registry.Register<CharacterCollision>("CharacterCollision");
    registry.Register<GameCamera>("GameCamera");
    registry.Register<GUICamera>("GUICamera");
    registry.Register<InputManager>("InputManager");
    registry.Register<UISwipeDetector>("UISwipeDetector");
    registry.Register<SwipeVisualization>("SwipeVisualization");
    registry.Register<LootGrabber>("LootGrabber");
    registry.Register<TurkeySword>("TurkeySword");
    // Families of components are registered by functions of their own, called in between the
    // single entries, so a type not listed by name here may still be registered through its group.
    RegisterLootComponents(registry);
    RegisterPickUpComponents(registry);
    registry.Register<AbstractObstacle>("AbstractObstacle");
    registry.Register<ProgressManager>("ProgressManager");
    registry.Register<AchievementManager>("AchievementManager");
    registry.Register<ObjectiveManager>("ObjectiveManager");
    registry.Register<StoreManager>("StoreManager");
    registry.Register<PotionManager>("PotionManager");
    registry.Register<FireballPotion>("FireballPotion");
    registry.Register<FireballProjectile>("FireballProjectile");
    registry.Register<Thunderclap>("Thunderclap");
    registry.Register<ThunderSparks>("ThunderSparks");
    registry.Register<TrinketManager>("TrinketManager");
    registry.Register<SkinManager>("SkinManager");
    registry.Register<AbstractTrap>("AbstractTrap");
    RegisterTrapComponents(registry);
    RegisterCritterComponents(registry);
    registry.Register<PathTile>("PathTile");
    registry.Register<PathMaster>("PathMaster");
    registry.Register<TileVisualization>("TileVisualization");
    registry.Register<StartingArea>("StartingArea");
    registry.Register<DistanceSign>("DistanceSign");
    registry.Register<TorchLightFlicker>("TorchLightFlicker");
    registry.Register<LightmapAssignment>("LightmapAssignment");
    registry.Register<LevelMaterials>("LevelMaterials");
    RegisterPathRuleComponents(registry);
    registry.Register<AudioManager>("AudioManager");
    RegisterTutorialComponents(registry);
    registry.Register<PlayTriggerSound>("PlayTriggerSound");
    registry.Register<SoundTrigger>("SoundTrigger");
    registry.Register<SlideSoundTrigger>("SlideSoundTrigger");
    registry.Register<DisableAfterSeconds>("DisableAfterSeconds");
    registry.Register<EffectsManager>("EffectsManager");
    registry.Register<Graffiti>("Graffiti");
    registry.Register<CharTrigger>("CharTrigger");
    registry.Register<RagdollAfterEffects>("RagdollAfterEffects");
    registry.Register<Biped>("Biped");
    registry.Register<ExplodeOnLavaContact>("ExplodeOnLavaContact");
    registry.Register<FallTrigger>("FallTrigger");
    registry.Register<FloorDeath>("FloorDeath");
    registry.Register<StairwaytoHeavenTrigger>("StairwaytoHeavenTrigger");
    registry.Register<WallHacker>("WallHacker");
    registry.Register<LavaTrigger>("LavaTrigger");
    registry.Register<MoveTrigger>("MoveTrigger");
    registry.Register<DisableCollisionOnSlide>("DisableCollisionOnSlide");
    registry.Register<Loader>("Loader");
    registry.Register<DialogManager>("DialogManager");
    registry.Register<DialogBox>("DialogBox");
    registry.Register<EditDialogBox>("EditDialogBox");
    registry.Register<AdDialogBox>("AdDialogBox");
    registry.Register<DialogBoxButton>("DialogBoxButton");
    registry.Register<GameOptions>("GameOptions");
    registry.Register<ResetProgress>("ResetProgress");
    registry.Register<OptionsScreen>("OptionsScreen");
    registry.Register<ControlsScreen>("ControlsScreen");
    registry.Register<AccessibilityPanel>("AccessibilityPanel");
    registry.Register<SubtitleDisplay>("SubtitleDisplay");
    registry.Register<HighContrastLook>("HighContrastLook");
    registry.Register<AccessCues>("AccessCues");
    registry.Register<FrameRateLabel>("FrameRateLabel");
    registry.Register<GameText>("GameText");
    registry.Register<ShowScore>("ShowScore");
    registry.Register<ShowCoins>("ShowCoins");
    registry.Register<ShowMultiplier>("ShowMultiplier");
    registry.Register<ShowShields>("ShowShields");
    registry.Register<ShowSwords>("ShowSwords");
    registry.Register<MultiplierVisibility>("MultiplierVisibility");
    registry.Register<PickupIndicator>("PickupIndicator");
    registry.Register<CrystalIndiators>("CrystalIndiators");
    registry.Register<ProcPanel>("ProcPanel");
    registry.Register<PotionLabelPanel>("PotionLabelPanel");
    registry.Register<LootLabel>("LootLabel");
    registry.Register<SetRunValues>("SetRunValues");
    registry.Register<PauseButton>("PauseButton");
    registry.Register<ResumeButton>("ResumeButton");
    registry.Register<QuitRunButton>("QuitRunButton");
    registry.Register<ResumePlate>("ResumePlate");
    registry.Register<AutoAdjustForLabel>("AutoAdjustForLabel");
    registry.Register<CenterRelative>("CenterRelative");
    registry.Register<DemoBanner>("DemoBanner");
    RegisterMenuComponents(registry);
    RegisterStoreComponents(registry);
    RegisterFeatsComponents(registry);
}

// The short way in: no loading screen and no extra steps. It names no level, whereas
// BuildWithLoader passes on the one its Loader asks for.
bool BrevarionGame::Build(Engine& e, std::string* error) {
    RegisterGameComponents(e.Templates().Registry());
    return BuildScene(e, error);
}

// The loading screen is itself a template in the same scene. It is made first because its Loader
// names the level, it stays up while the caller's steps and then the level are worked through, and
// it is destroyed before the function returns from a finished or a failed load.
bool BrevarionGame::BuildWithLoader(Engine& e, const std::vector<LoadStep>& before, std::string* error) {
    RegisterGameComponents(e.Templates().Registry());
    Scene& scene = e.GetScene();
    GameObject* screen = e.Templates().Instantiate(scene, "Scenes/Loader", nullptr, error);
    Loader* loader = screen ? screen->GetComponent<Loader>() : nullptr;
    if (!loader) {
        // Instantiate may already have written why the screen could not be made, so this text goes
        // in only when the error is still empty, as when the screen exists but carries no Loader.
        if (error && error->empty()) *error = "the loading screen has no Loader";
        return false;
    }
    Log::Info("Artificial Wait...");
    // Drawn once before the first step begins, so that the loading screen is already showing while
    // that step works.
    e.DrawOnly();
    Log::Info("Started Loading...");
    // A copy of the name, so that the level step does not have to read it from the Loader while
    // the scene is being filled.
    const std::string level = loader->LevelToLoad;
    std::vector<LoadStep> steps = before;
    // The level goes last, after all of the caller's steps. The lambda holds references to this
    // function's own variables and parameters, so it must not be kept or run after the function
    // returns. It ignores the progress object it is given, so it reports nothing from inside the
    // level's build.
    steps.push_back({level, 1.0f, [&](const LoadStep::Progress&) { return BuildScene(e, error, level); }});
    // A window is drawn again at most every 1/30 s: the bar moves and the steps lose no time.
    auto lastDrawn = std::chrono::steady_clock::now();
    const bool ok = RunLoadSteps(steps, [&](float share) {
        loader->SetProgress(share);
        const auto now = std::chrono::steady_clock::now();
        // The bar's value is set on every report, and only the drawing is held back. A share of
        // 0.4 arriving 10 ms after the last draw moves the bar unseen, and the next draw shows it.
        // A share of 1.0 skips the wait, so the full bar is drawn however soon it comes.
        if (share < 1.0f && now - lastDrawn < std::chrono::milliseconds(33)) return;
        lastDrawn = now;
        e.DrawOnly();
    });
    // Comes before the result is looked at, so that a failed load does not leave the loading
    // screen in the scene either. The loader pointer belongs to this object and must not be used
    // from here on.
    scene.DestroyImmediate(screen);
    if (!ok) return false;
    Log::Info("Loading complete!");
    return true;
}

// Instantiates the level first and only then looks for the managers, since they are components
// that come with it. A manager that is absent just goes without its callbacks; the build fails
// only when the level cannot be instantiated or the path master has refused its rule set.
bool BrevarionGame::BuildScene(Engine& e, std::string* error, const std::string& level) {
    // Set before the level is made and left set if the build fails. Status and OverlayLines test
    // this pointer before they ask the engine for anything.
    engine = &e;
    if (!e.Templates().Instantiate(e.GetScene(), level, nullptr, error)) return false;
    if (ProgressManager* progress = ProgressManager::SharedInstance) {
        progress->SetFileAccessProblemHandler([](std::string_view header, std::string_view text) {
            // The dialog manager is looked up when a problem is reported, not captured now, so the
            // handler holds no pointer that could go stale. With no dialog manager at that moment
            // nothing is shown.
            if (DialogManager* dialogs = DialogManager::SharedInstance) dialogs->AddOKDialogBox(header, text);
        });
        // The reset keeps the loot; the tutorial and the starting path start over.
        progress->OnProgressReset = [] {
            // Like the rest of this callback, it finds its manager at the time of the reset and
            // passes over one that is not there. Nothing is captured, so the callback does not
            // depend on this call's variables.
            if (TutorialManager* tutorial = TutorialManager::SharedInstance) tutorial->FullReset();
            if (PathMaster* path = PathMaster::SharedInstance) path->ResetPathOnly();
            // The new record's stock, and nothing equipped from the old one.
            if (PotionManager* potions = PotionManager::SharedInstance) {
                // Potions are unequipped before the quantities are rebuilt, so the rebuild starts
                // with nothing equipped from before the reset.
                potions->UnequipAllPotions();
                potions->RebuildPotionQuantitiesCache();
            }
            if (TrinketManager* trinkets = TrinketManager::SharedInstance) trinkets->Reset();
        };
    }
    if (StoreManager* store = StoreManager::SharedInstance) {
        // The store manager is handed in with each call, so the texts are read as they stand when
        // the nag appears. Without a dialog manager, or if it gives no box, the nag is dropped.
        store->OnStoreNag = [](const StoreManager& s) {
            DialogManager* dialogs = DialogManager::SharedInstance;
            DialogBox* box = dialogs ? dialogs->AddDialogBox(s.NagTitle, s.NagText) : nullptr;
            if (!box) return;
            box->AddDismissButton(s.NagDismiss);
            // This action belongs to the button and may run long after the nag was put up, so it
            // looks for the game master afresh and does nothing if there is none.
            box->AddButton(s.NagGo, [] {
                if (GameMaster* gm = GameMaster::SharedInstance) gm->ZoomToStore();
            });
        };
    }
    ConnectOutsideServices(e.GetScene());
    // The rule set is made by the path master as it wakes; the game cannot run without it.
    if (const PathMaster* path = PathMaster::SharedInstance; path && !path->RuleSetRefusal.empty()) {
        // Instantiate has already succeeded by this point, so the refusal has to be read off the
        // path master; its text becomes the error the caller sees. A level with no path master at
        // all passes this check.
        if (error) *error = path->RuleSetRefusal;
        return false;
    }
    return true;
}

namespace {

// Objects whose world position is not finite, anywhere in the tree.
int CountInvalidPositions(const GameObject& object) {
    const glm::vec3 p = object.transform.Position();
    // NaN and both infinities fail isfinite. An object counts once however many of its coordinates
    // are bad: x NaN and y infinite still give 1.
    int count = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) ? 0 : 1;
    // Goes on into the children even when the parent is bad, so one bad object can raise the total
    // by its whole subtree: a parent and two children, all not finite, give 3.
    for (const GameObject* child : object.Children()) count += CountInvalidPositions(*child);
    return count;
}

}  // namespace

// The knight's rig: limp or not, settled or not, and how high its pelvis is above the floor
// while limp (standing, the pelvis follows the idle animation, whose pose is only for show).
static nlohmann::json RagdollStatus(Character& knight) {
    // These values are the answer whenever the collision, the rig or the pelvis is missing, so the
    // three keys are present in every result.
    nlohmann::json r = {{"active", false}, {"at_rest", true}, {"pelvis_height", 0.0f}};
    CharacterCollision* collision = knight.MyCollision.Get();
    Biped* rig = collision ? collision->Rig() : nullptr;
    GameObject* pelvis = rig ? rig->PelvisBone() : nullptr;
    if (!pelvis) return r;
    r["active"] = rig->isRagdoll();
    // A rig that is not limp counts as at rest without being asked; AtRest decides only while it
    // is a ragdoll.
    r["at_rest"] = !rig->isRagdoll() || rig->AtRest();
    if (!rig->isRagdoll()) return r;
    const glm::vec3 at = pelvis->transform.Position();
    // The ray starts half a unit above the pelvis, so that a pelvis lying on the floor or sunk a
    // little into it still finds the floor below the start. The height is measured from the
    // pelvis, not from the ray's start: pelvis at 10.2 and floor at 10.0 mean a start at 10.7 and
    // a result of 0.2. A pelvis 0.1 under the floor gives -0.1. With no floor within the 50 units
    // the height stays 0, the same as for a knight who is not limp.
    if (auto hit = knight.GetScene().Physics().Raycast(at + glm::vec3(0.0f, 0.5f, 0.0f), {0, -1, 0}, 50.0f,
                                                       knight.FloorCollideLayers))
        r["pelvis_height"] = at.y - hit->point.y;
    return r;
}

// Gathers a snapshot from whichever managers exist at the moment of the call. A missing manager
// leaves its keys out instead of giving them defaults, so a reader must allow for absent keys,
// above all before the level is built.
nlohmann::json BrevarionGame::Status() const {
    nlohmann::json s;
    if (const ProgressManager* pm = ProgressManager::SharedInstance) {
        s["sound_volume"] = pm->GetSoundVolume();
        s["music_volume"] = pm->GetMusicVolume();
        s["tutorial_complete"] = pm->TutorialComplete();
    }
    if (const TutorialManager* t = TutorialManager::SharedInstance)
        s["tutorial"] = {{"active", t->TutorialMode}, {"lesson", t->currentTutorialSequenceNum},
                         {"checkpoint", t->TutorialProgress}, {"last_id", t->CurrentTutorialID}};
    if (const GameMaster* gm = GameMaster::SharedInstance) {
        s["game_mode"] = EnumName(gm->CurrentGameMode);
        s["runs_ended"] = gm->RunsEnded;
    }
    if (engine) {
        // What a soak run watches: the scene must not grow and nothing may fly off to infinity.
        Scene& scene = engine->GetScene();
        // Begun as an empty object because a default json value is null: a scene without pools
        // then reports {} and not null. The arrays further down are begun as arrays for the same
        // reason.
        nlohmann::json pools = nlohmann::json::object();
        for (const std::string& name : scene.Pools().Names())
            if (const SpawnPool* pool = scene.Pools().Get(name)) pools[name] = pool->SpawnedCount();
        s["pools_spawned"] = pools;
        s["objects"] = scene.ObjectCount();
        int invalid = 0;
        // Only the roots are walked here; CountInvalidPositions goes down through their children.
        for (const GameObject* root : scene.Roots()) invalid += CountInvalidPositions(*root);
        s["invalid_positions"] = invalid;
    }
    // Needs a pointer that is not const, unlike the knight's block further down, because
    // RagdollStatus takes the character by plain reference.
    if (Character* knight = Character::SharedInstance) s["ragdoll"] = RagdollStatus(*knight);
    if (const ProgressManager* pm = ProgressManager::SharedInstance) {
        nlohmann::json done = nlohmann::json::array();
        for (const AchievementProgress& e : pm->ProgressStore.AchievementProgresses)
            if (e.complete) done.push_back(e.achievementID);
        s["achievements_completed"] = done;
        nlohmann::json levels = nlohmann::json::object();
        // Steps through the enum by number, both ends included. This relies on Weapon and Loot
        // being the first and last upgrade types with no gaps between; a type added outside that
        // range would not be reported.
        for (int t = int(UpgradeType::Weapon); t <= int(UpgradeType::Loot); ++t) {
            // An upgrade with no entry in the record is reported as level 0. If a type had two
            // entries the later would win: 2 followed by 3 gives 3.
            int level = 0;
            for (const UpgradeProgress& u : pm->ProgressStore.UpgradeLevels)
                if (u.upgradeType == UpgradeType(t)) level = u.UpgradeLevel;
            levels[std::string(EnumName(UpgradeType(t)))] = level;
        }
        s["upgrade_levels"] = levels;
        // The knight's block writes this key again from the same record, so the value is the same;
        // here it is reported even when there is no knight.
        s["current_loot"] = pm->ProgressStore.CurrentLoot;
        nlohmann::json owned = nlohmann::json::array();
        for (SkinTypes skin : pm->ProgressStore.UnlockedSkins) owned.push_back(EnumName(skin));
        s["outfits_owned"] = owned;
    }
    if (const TrinketManager* tm = TrinketManager::SharedInstance) {
        nlohmann::json owned = nlohmann::json::array(), worn = nlohmann::json::array();
        for (const Trinket& t : tm->Trinkets) {
            const std::vector<bool>& o = tm->Unlocked();
            const std::vector<bool>& w = tm->Equipped();
            // The lists are indexed by trinket type and may be shorter than the type's number,
            // hence the size check before each access. A type past the end is reported as neither
            // owned nor worn.
            if (size_t(t.Type) < o.size() && o[size_t(t.Type)]) owned.push_back(EnumName(t.Type));
            if (size_t(t.Type) < w.size() && w[size_t(t.Type)]) worn.push_back(EnumName(t.Type));
        }
        s["trinkets"] = {{"owned", owned},
                         {"worn", worn},
                         {"monkey_paw_lives", int(tm->MonkeyPawFirstRez) + int(tm->MonkeyPawSecondRez)}};
    }
    if (const PotionManager* potions = PotionManager::SharedInstance) {
        nlohmann::json stock = nlohmann::json::object(), equipped = nlohmann::json::array();
        for (const Potion& p : potions->Potions) {
            // Every listed potion gets a stock entry, a quantity of zero included, while the
            // equipped list holds only the names of those equipped.
            stock[std::string(EnumName(p.Type))] = potions->GetPotionQuantity(p.Type);
            if (potions->IsPotionEquipped(p.Type)) equipped.push_back(EnumName(p.Type));
        }
        s["potions"] = {{"stock", stock}, {"equipped", equipped}};
    }
    if (const SkinManager* skins = SkinManager::SharedInstance) s["outfit"] = EnumName(skins->CurrentSkin);
    if (const ObjectiveManager* om = ObjectiveManager::SharedInstance) {
        nlohmann::json suggestions = nlohmann::json::array();
        for (const Achievement* a : om->Candidates()) suggestions.push_back(a->Identifier);
        s["objectives"] = suggestions;
    }
    // Two entries in this block depend on more than the knight: fireball_charges is there only
    // while he has a ring with a FireballPotion on it, and tile only while his current tile still
    // exists.
    if (const Character* k = Character::SharedInstance) {
        s["knight_mode"] = EnumName(k->Mode);
        // Reported as a number, whereas the overlay prints the lane's name.
        s["lane"] = int(k->CurrentLane);
        s["distance"] = k->distanceTraveled;
        s["speed"] = k->CurrentRunSpeed;
        // This is the y of the knight's position on the stage, so it changes as the path climbs or
        // drops; height_above_floor is the separate value for telling whether he is off the
        // ground.
        s["height"] = k->CharStagePosition().y;
        s["height_above_floor"] = k->HeightAboveGround;
        s["score"] = k->Score;
        s["loot"] = k->lootCollected;
        s["multiplier"] = k->ScoreMultiplier;
        s["swords"] = k->SwordBlocks;
        s["shields"] = k->ShieldBlocks;
        s["mana"] = k->ManaCount;
        s["mana_madness"] = k->ManaMad;
        // Outside mana madness this is 0 whatever ManaTimer holds, so a value left in the field is
        // not mistaken for time remaining.
        s["mana_timer"] = k->ManaMad ? k->ManaTimer : 0.0f;
        // The potions that bring their own companions: what each holds ready.
        if (GameObject* ring = k->fireball.Get())
            if (const auto* fire = ring->GetComponent<FireballPotion>()) s["fireball_charges"] = fire->charges;
        s["lightning_charged"] = k->LightningCharged;
        s["rampage"] = k->Rampaging;
        s["tiles_entered"] = k->TilesEntered;
        s["death_type"] = EnumName(k->deathType);
        if (const ProgressManager* pm = ProgressManager::SharedInstance) {
            const Progress& record = pm->ProgressStore;
            s["current_loot"] = record.CurrentLoot;
            s["lifetime_distance"] = record.LifetimeDistance;
            s["high_score"] = record.HighScore;
        }
        // Kept in fields apart from score, distance and loot above, so the figures of the last run
        // can be read next to those of the current one.
        s["last_run"] = {{"score", k->LastRunScore}, {"distance", k->LastRunDistance}, {"loot", k->LastRunLoot},
                         {"booster", k->LastRunBoost}};
        // Left out until a death has been recorded, so its presence alone says there was one;
        // death_type above is written for every knight, with or without a death.
        if (k->LastDeathType != DeathType::None)
            s["last_death"] = {{"type", EnumName(k->LastDeathType)}, {"tile", k->LastDeathTile}};
        if (const PathTile* t = k->currentTile.Get()) {
            s["tile"] = {{"id", t->Spec.UniqueID}, {"class", EnumName(t->TileClass)}, {"visualization", t->VisualizationPrefab}};
        }
    }
    return s;
}

// Builds the overlay's text afresh on each call. The mode and knight lines appear only when their
// objects exist, but the frame line is always added, so the list is never empty.
std::vector<DeveloperOverlayLine> BrevarionGame::OverlayLines() const {
    std::vector<DeveloperOverlayLine> lines;
    // One buffer serves each formatted line in turn. snprintf stops at its size, so a line longer
    // than 159 characters is cut short instead of running past the end.
    char text[160];
    if (const GameMaster* gm = GameMaster::SharedInstance)
        lines.push_back({std::string("mode: ") + std::string(EnumName(gm->CurrentGameMode)) + (gm->Paused ? " (paused)" : "")});
    if (const Character* k = Character::SharedInstance) {
        // The names are turned into strings because %s needs text that ends in a zero. These
        // temporaries last until the whole call is finished, so the pointers from c_str stay valid
        // while snprintf reads them.
        std::snprintf(text, sizeof text, "knight: %s  lane %s", std::string(EnumName(k->Mode)).c_str(),
                      std::string(EnumName(k->CurrentLane)).c_str());
        lines.push_back({text});
        std::snprintf(text, sizeof text, "speed %.2f  distance %.1f  tiles %d", k->CurrentRunSpeed, k->distanceTraveled,
                      k->TilesEntered);
        lines.push_back({text});
        std::snprintf(text, sizeof text, "score %d  x%d  loot %d", k->Score, k->ScoreMultiplier, k->lootCollected);
        lines.push_back({text});
        // The last two fields are empty strings unless their state is on, so the line grows only
        // during mana madness or a rampage, and shows both words when both are on.
        std::snprintf(text, sizeof text, "swords %d  shields %d  mana %d/%d%s%s", k->SwordBlocks, k->ShieldBlocks,
                      k->ManaCount, k->ManaReq, k->ManaMad ? "  MADNESS" : "", k->Rampaging ? "  RAMPAGE" : "");
        lines.push_back({text});
    }
    // Seconds become milliseconds: 0.0167 s is shown as 16.70 ms. Until BuildScene has stored the
    // engine the line reads 0.00 ms.
    std::snprintf(text, sizeof text, "frame %.2f ms", engine ? engine->LastFrameSeconds() * 1000.0 : 0.0);
    lines.push_back({text});
    return lines;
}

// Passed straight on to the game master, which decides what a pause of the application means for
// the run. Before a level exists there is no game master and the call does nothing.
void BrevarionGame::OnApplicationPause(bool paused) {
    if (GameMaster* gm = GameMaster::SharedInstance) gm->OnApplicationPause(paused);
}

// Goes through the game master in the same way, so quitting during loading, before there is one,
// needs no special case here.
void BrevarionGame::OnApplicationQuit() {
    if (GameMaster* gm = GameMaster::SharedInstance) gm->OnApplicationQuit();
}

}  // namespace brv

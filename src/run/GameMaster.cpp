/*
 * Drives a run from waiting to start, through play, pausing and death, back to the menu or the
 * waiting state, and switches the screens that go with each stage. CurrentGameMode is the shared
 * state: Update reads it each frame for keys, notices and panels, while FixedUpdate counts down
 * after a death. Both can call ResetGame, which starts ResetSequence to restore the path, the
 * knight and the camera. Configure stores object names that Awake turns into handles, so it has to
 * run first; a handle may be empty and is tested at each use. Paused and the time scale have to
 * change together.
 */
#include "run/GameMaster.h"

#include "progression/StoreManager.h"

#include "core/Log.h"
#include "dungeon/PathNetwork.h"
#include "engine/input/Input.h"
#include "engine/io/SettingsStore.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"
#include "knight/Character.h"
#include "knight/GameControls.h"
#include "knight/GameCamera.h"
#include "knight/KnightLinks.h"
#include "progression/PotionManager.h"
#include "progression/ProgressManager.h"
#include "progression/SaveGameState.h"
#include "progression/StoreManager.h"
#include "services/Analytics.h"
#include "services/AudioManager.h"
#include "services/PromotionManager.h"
#include "services/Social.h"
#include "ui/DialogBox.h"
#include "ui/DialogManager.h"
#include "ui/MenuNavigation.h"
#include "ui/MainMenuGUI.h"
#include "ui/MenuGUICamera.h"
#include "ui/OptionsScreen.h"
#include "ui/RunDisplay.h"

#include <nlohmann/json.hpp>

namespace brv {
namespace {
// How long ResetStarted turns away further requests after a reset that was not immediate.
constexpr float kResetGuardSeconds = 5.0f;
constexpr double kResumeCountDownSeconds = 2.99;
// A run shorter than this is not worth resuming.
constexpr float kSaveableDistance = 50.0f;
}  // namespace

// The object names are only stored here, since the objects are looked up later in Awake. A restart
// time of 0 is accepted and means no wait; -1 fails the whole configuration, and its message
// replaces one the reader may have left in error.
bool GameMaster::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Float("TimeBeforeRestartAllowed", TimeBeforeRestartAllowed);
    r.Float("TimeBeforeAutoRestart", TimeBeforeAutoRestart);
    r.String("VersionText", VersionText);
    r.Text("QuitRunHeader", QuitRunHeader);
    r.Text("QuitRunText", QuitRunText);
    r.Text("NoText", NoText);
    r.Text("YesText", YesText);
    r.Text("ExitHeader", ExitHeader);
    r.Text("ExitText", ExitText);
    auto name = [&](const char* key, std::string& out) { r.String(key, out, "an object name"); };
    name("PathMaster", names.pathMaster);
    name("MainCamera", names.mainCamera);
    name("TheCharacter", names.character);
    name("mainMenuGUI", names.mainMenu);
    name("StoreGUI", names.store);
    name("GameOverGUI", names.gameOver);
    name("PostRunFeatsGUI", names.postRun);
    name("GameGUI", names.gameGUI);
    name("EquipGUI", names.equip);
    name("PauseGUI", names.pause);
    name("PauseButton", names.pauseButton);
    name("TitleGUI", names.title);
    name("tapToRun", names.tapToRun);
    name("GoalsPanel", names.goals);
    name("MidRunAchievementPanel", names.midRun);
    name("CountPlate", names.countPlate);
    name("MainMenuCamera", names.menuCamera);
    name("VersionLabel", names.versionLabel);
    if (TimeBeforeRestartAllowed < 0 || TimeBeforeAutoRestart < 0) {
        if (error) *error = "restart times must not be negative";
        return false;
    }
    return r.Ok();
}

void GameMaster::Awake() {
    SharedInstance = this;
    if (Platform* platform = GetScene().Services().platform) platform->SetFullScreen(false);  // the window decides
    Scene& scene = GetScene();
    // An unset name gives an empty handle without a search, so a scene may leave out any of these
    // objects and the code that uses it is skipped.
    auto find = [&](const std::string& n) -> ObjectHandle { return n.empty() ? nullptr : scene.FindAny(n); };
    PathMaster = find(names.pathMaster);
    MainCamera = find(names.mainCamera);
    if (GameObject* knight = find(names.character).Get()) TheCharacter = knight->GetComponent<Character>();
    mainMenuGUI = find(names.mainMenu);
    StoreGUI = find(names.store);
    GameOverGUI = find(names.gameOver);
    PostRunFeatsGUI = find(names.postRun);
    GameGUI = find(names.gameGUI);
    EquipGUI = find(names.equip);
    PauseGUI = find(names.pause);
    PauseButton = find(names.pauseButton);
    TitleGUI = find(names.title);
    tapToRun = find(names.tapToRun);
    GoalsPanel = find(names.goals);
    MidRunAchievementPanel = find(names.midRun);
    CountPlate = find(names.countPlate);
    MainMenuCamera = find(names.menuCamera);
    VersionLabel = find(names.versionLabel);
}

void GameMaster::OnDestroy() {
    // Another instance may have taken over SharedInstance in its own Awake; destroying this one
    // must not clear that pointer.
    if (SharedInstance == this) SharedInstance = nullptr;
}

void GameMaster::Start() {
    Scene& scene = GetScene();
    if (GameObject* p = PauseGUI.Get()) p->SetActive(false);
    if (GameObject* label = VersionLabel.Get()) label->SendMessage("SetText", std::string("v") + Version);
    // Without a platform the three device texts stay empty. The one-line form of the log entry
    // then shows "(none)" for each, while the other form keeps blank lines.
    const Platform* platform = scene.Services().platform;
    const std::string type = platform ? platform->DeviceType() : "", name = platform ? platform->DeviceName() : "",
                      model = platform ? platform->DeviceModel() : "", id;  // no device identifier is kept
    auto shown = [](const std::string& v) { return v.empty() ? std::string("(none)") : v; };
    Log::Write(LogLevel::Info, "STARTUP\n" + type + "\n" + name + "\n" + model + "\n" + id + "\n",
               "STARTUP device type: " + shown(type) + ", device name: " + shown(name) + ", device model: " +
                   shown(model) + ", device id: " + shown(id));
    scene.Time().SetTargetFrameRate(60);
    // At 60 frames a second a frame lasts about 0.0167 s, so this cap equals four frames: after a
    // longer hitch the game advances by at most a fifteenth of a second.
    scene.Time().SetMaximumDeltaTime(0.06666667f);
    CurrentGameMode = GameMode::Staging;
    Log::Info("Setting Timescale1");
    scene.Time().SetTimeScale(1.0f);
    if (SettingsStore* settings = scene.Services().settings) {
        // The flag is read before the next line sets it, so the start that still finds 0 shows the
        // hint and later ones hide it. Without settings the hint stays as the scene made it.
        if (GameObject* hint = tapToRun.Get()) hint->SetActive(settings->GetInt("SeenTapToStartText", 0) == 0);
        settings->SetInt("SeenTapToStartText", 1);
    }
    if (GameObject* equip = EquipGUI.Get()) {
        // Hidden first, so that the equip panel stays away when there is no ProgressManager as
        // well as when the tutorial is unfinished.
        equip->SetActive(false);
        if (const ProgressManager* pm = ProgressManager::SharedInstance; pm && pm->TutorialComplete())
            equip->SetActive(true);
    }
    if (PromotionManager* promotions = PromotionManager::Instance) promotions->Initialize();
}

// Showing a panel sends it Initialize; hiding it sends nothing. A hidden panel under an active
// parent gets the message twice on the call that shows it, once for the change and once from the
// last line. Further calls with e true send it again while the panel is active, and Update makes
// such a call each frame for GameGUI, so handlers of Initialize must bear repetition.
void GameMaster::SetGameGUI(GameObject* panel, bool e) {
    if (!panel) return;
    if (panel->ActiveSelf() != e) {
        panel->SetActive(e);
        if (e) panel->BroadcastMessage("Initialize");
    }
    if (e && panel->ActiveInHierarchy()) panel->BroadcastMessage("Initialize");
}

void GameMaster::Update() {
    Scene& scene = GetScene();
    Input& input = scene.GetInput();
    Character* knight = TheCharacter.Get();

    UpdateMenuNavigation(scene);
    // Runs only in the frame that notices a new mode. When a run has begun, the title shown here
    // is hidden again further down in the same Update, because the knight is no longer in Hold.
    if (CurrentGameMode != LastGameMode) {
        LastGameMode = CurrentGameMode;
        SetGameGUI(TitleGUI.Get(), CurrentGameMode != GameMode::Menu);
    }
    if (CurrentGameMode == GameMode::Staging && input.GetKeyDown("Escape")) {
        // The handle may outlive the dialog or go empty, so the box counts as open only if its
        // object still exists and the DialogManager confirms it. In that case the return skips the
        // rest of Update for this frame, notices and panels included.
        GameObject* open = exitBox.Get();
        const DialogBox* box = open ? open->GetComponent<DialogBox>() : nullptr;
        const bool stillOpen = box && DialogManager::SharedInstance && DialogManager::SharedInstance->IsOpen(box);
        if (DialogManager::EscapeHandled() || stillOpen) return;
        // The options screen answers the key itself.
        if (!OptionsScreen::IsOpen() && !OptionsScreen::TookEscapeThisFrame()) AskToExit();
    }
    if (CurrentGameMode == GameMode::Staging && knight) {
        // One notice at a time: the day's first run, else the advert after a run, else the store
        // suggestion (whose own guard lets it show once).
        if (knight->FirstRunOfDay) {
            if (PotionManager* potions = PotionManager::SharedInstance; potions && OfferDailyGift)
                potions->FirstRunFreePotionPopup();
            // Both flags are cleared, even if no gift could be offered. Clearing JustFinishedARun
            // too keeps the advert from following in the next frame.
            knight->FirstRunOfDay = false;
            knight->JustFinishedARun = false;
        } else if (knight->JustFinishedARun) {
            if (PromotionManager* promotions = PromotionManager::Instance) promotions->ShowAd();
            knight->JustFinishedARun = false;
        } else if (StoreManager* store = StoreManager::SharedInstance; store && OfferStoreNag && StoreManager::StoreNagDue()) {
            store->StoreNag();
        }
    }
    // The type is written ::brv::PauseButton because the member of the same name hides it inside
    // this class.
    if (CurrentGameMode == GameMode::Running)
        if (GameObject* b = PauseButton.Get())
            if (auto* button = b->GetComponent<::brv::PauseButton>()) button->UpdateVisibility();
    // A press that closed a dialog box does nothing else.
    if (CurrentGameMode == GameMode::Running && input.GetKeyDown("Escape") && !DialogManager::EscapeHandled()) {
        // Escape does not resume: on a paused game it asks whether to end the run. The pause key
        // below calls Pause in both states, which toggles.
        if (Paused) ConfirmEndRun();
        else Pause();
    } else if (CurrentGameMode == GameMode::Running && GameControls::Current().Pressed(input, GameControls::Pause) &&
               !DialogManager::AnyOpen()) {
        Pause();  // the pause key (a pad's start) pauses and resumes
    }
    // Return on a framed button is that button's (keyboard navigation), not the way back.
    if (CurrentGameMode == GameMode::GameOver &&
        ((input.GetKeyUp("Return") && !MenuNavigationFramed(scene)) || input.GetKeyUp("Escape")))
        ResetGame(false);

    if (knight) {
        // Any mode but Hold counts as being in play. Going back to Hold hides only the game panel;
        // the title returns through the mode change above, and the equip panel is not shown again
        // here.
        if (knight->Mode != CharacterMode::Hold) {
            SetGameGUI(GameGUI.Get(), true);
            SetGameGUI(EquipGUI.Get(), false);
            SetGameGUI(TitleGUI.Get(), false);
        } else {
            SetGameGUI(GameGUI.Get(), false);
        }
    }
}

// The count-downs after a death run in the physics step: the automatic restart lays the next
// run's path, and so the next run meets the same dungeon at any frame rate.
void GameMaster::FixedUpdate() {
    const float dt = GetScene().Time().DeltaTime();
    // Counted before the knight is looked at, so a pending restart still comes due if he has been
    // reset meanwhile. If a key press already started the reset, ResetGame turns this one away
    // while ResetStarted holds.
    if (autoRestartPending) {
        autoRestartTimer -= dt;
        if (autoRestartTimer <= 0.0f) {
            autoRestartPending = false;
            ResetGame(false);
        }
    }
    Character* knight = TheCharacter.Get();
    if (!knight || !knight->IsDead() || knight->ResurrectionPending()) return;
    // The two waits follow each other. With TimeBeforeRestartAllowed at 1 and
    // TimeBeforeAutoRestart at 3, a key can restart the run about 1 second after the death, and
    // the automatic restart comes about 4 seconds after it. A pending resurrection holds the first
    // wait where it is, through the return above.
    if (RestartAllowedCountDown > 0) {
        RestartAllowedCountDown -= dt;
    } else if (!ResetStarted && !autoRestartPending) {
        // One pending automatic restart does what a fresh one every step would: the reset
        // guard turns all but the first into nothing.
        autoRestartPending = true;
        autoRestartTimer = TimeBeforeAutoRestart;
    }
}

// Toggles, but the two directions differ: pausing takes effect at once, while the other branch
// only closes the panel and starts a count-down. Until ResumeFromPause runs, Paused stays true and
// the time scale stays 0.
void GameMaster::Pause() {
    Scene& scene = GetScene();
    if (!Paused) {
        Log::Info("PAUSING!");
        AudioManager::Play("pause");
        scene.Time().SetTimeScale(0.0f);
        if (AudioManager* audio = AudioManager::Instance) {
            audio->PauseMusic();
            audio->PauseVoice();
        }
        Paused = true;
        if (GameObject* plate = CountPlate.Get()) plate->SendMessage("ResetPlate");
        if (GameObject* p = PauseGUI.Get()) p->SetActive(true);
        if (Character* knight = TheCharacter.Get()) knight->RunSoundStop();
        if (GameObject* g = GoalsPanel.Get()) g->SetActive(false);
        if (GameObject* m = MidRunAchievementPanel.Get()) m->SetActive(false);
    } else {
        Log::Info("UNPAUSING!");
        // The music starts with the count-down; the voice waits for ResumeFromPause.
        if (AudioManager* audio = AudioManager::Instance) audio->PlayMusic();
        if (GameObject* p = PauseGUI.Get()) p->SetActive(false);
        if (GameObject* g = GoalsPanel.Get()) g->SetActive(true);
        if (GameObject* m = MidRunAchievementPanel.Get()) m->SetActive(true);
        // The time scale is still 0 here, so a count-down in game time would not end. That is why
        // the fallback passes true as its last argument.
        if (GameObject* plate = CountPlate.Get()) {
            plate->SendMessage("StartCountDown");
        } else {
            // Without a resume plate the count-down still runs, in real time.
            scene.Tasks().Invoke(this, kResumeCountDownSeconds, [this] { ResumeFromPause(); }, true);
        }
    }
}

void GameMaster::ResumeFromPause() {
    // Makes a late or second call harmless: once a reset or an earlier resume has cleared Paused,
    // the count-down's end must not discard the snapshot or touch the time scale.
    if (!Paused) return;
    Paused = false;
    // Play goes on: the snapshot of the moment the game was left is out of date now.
    SaveGameState::ClearSaveGame();
    GetScene().Time().SetTimeScale(1.0f);
    if (AudioManager* audio = AudioManager::Instance) audio->UnPauseVoice();
}

// Leaving the application pauses and saves a run; coming back only writes a log line, so the
// player has to resume by hand.
void GameMaster::OnApplicationPause(bool pause) {
    if (CurrentGameMode != GameMode::Running) return;
    Log::Info(std::string("OnApplicationPause: ") + (pause ? "True" : "False"));
    if (pause) {
        if (!Paused) {
            Log::Info("Application Paused.");
            Pause();
        } else {
            Log::Info("Tried to pause already paused game.");
            // Paused is also true while the resume count-down runs, with the pause panel already
            // closed. Calling Pause now would take its resume branch, so the paused screen is put
            // back piece by piece instead.
            if (GameObject* plate = CountPlate.Get()) plate->SendMessage("ResetPlate");
            if (GameObject* p = PauseGUI.Get()) p->SetActive(true);
            if (GameObject* g = GoalsPanel.Get()) g->SetActive(false);
            if (GameObject* m = MidRunAchievementPanel.Get()) m->SetActive(false);
        }
        // A game paused by the player is left just the same: it is saved too.
        SaveCurrentGameState();
    } else {
        Log::Info(Paused ? "Application Resumed." : "Tried to unpause an unpaused game.");
    }
}

// Returns true only if a snapshot was written. The distance must exceed the limit: 50.0 is not
// saved, 50.5 is. Tutorial runs are left out at any distance.
bool GameMaster::SaveCurrentGameState() {
    const Character* knight = TheCharacter.Get();
    if (CurrentGameMode != GameMode::Running || KnightLinks::TutorialMode() || !knight ||
        knight->distanceTraveled <= kSaveableDistance)
        return false;
    return SaveGameState::SaveGame();
}

void GameMaster::OnApplicationQuit() {
    Log::Info("Application Quit!");
    // Outside a run worth keeping, an older snapshot must not bring back a run that is over.
    if (!SaveCurrentGameState()) SaveGameState::ClearSaveGame();
}

void GameMaster::AskToExit() {
    DialogManager* dialogs = DialogManager::SharedInstance;
    if (!dialogs) return;
    DialogBox* box = dialogs->AddDialogBox(ExitHeader, ExitText);
    if (!box) return;
    // Kept so that Update can tell on the next Escape that the question is still on screen and not
    // ask twice.
    exitBox = &box->Object();
    box->AddButton(NoText, nullptr);
    box->AddButton(YesText, [this] {
        if (Platform* platform = GetScene().Services().platform) platform->RequestQuit();
    });
}

void GameMaster::ConfirmEndRun() {
    DialogManager* dialogs = DialogManager::SharedInstance;
    if (!dialogs) return;  // nobody to ask: the run goes on
    // Escape can be pressed again while the question is up; one box at a time is enough.
    if (GameObject* open = openBox.Get(); open && dialogs->IsOpen(open->GetComponent<DialogBox>())) return;
    DialogBox* box = dialogs->AddDialogBox(QuitRunHeader, QuitRunText);
    if (!box) return;
    openBox = &box->Object();
    box->AddButton(NoText, nullptr);
    box->AddButton(YesText, [this] { EndRunConfirmed(); });
}

void GameMaster::EndRunConfirmed() {
    if (GameObject* open = openBox.Get())
        if (DialogBox* box = open->GetComponent<DialogBox>()) box->Dismiss();
    openBox = nullptr;
    if (AudioManager* audio = AudioManager::Instance) audio->StopMusic();
    if (GameObject* p = PauseGUI.Get()) p->SetActive(false);
    // A tutorial is dropped without being counted as a run, while a normal run goes through
    // EndGame and the menu.
    if (KnightLinks::TutorialMode()) EndTutorialImmediately();
    else EndGameImmediately();
}

// EndGame sets GameOver and starts the restart wait, but ResetGame(true) ignores that wait and
// moves on to Menu in the same call, so Update does not see GameOver in between.
void GameMaster::EndGameImmediately() {
    if (Character* knight = TheCharacter.Get()) {
        knight->StopEffects(true);
        knight->ClearAllPotions();
    }
    EndGame();
    ResetGame(true);
}

void GameMaster::EndTutorialImmediately() {
    Scene& scene = GetScene();
    if (AudioManager* audio = AudioManager::Instance) audio->StopVoice();
    // The run was ended from the pause screen, so ResumeFromPause will not do this; without these
    // two lines the next run would start frozen and marked as paused.
    scene.Time().SetTimeScale(1.0f);
    Paused = false;
    CurrentGameMode = GameMode::Staging;
    if (PathNetwork* path = PathNetwork::SharedInstance) path->ResetToStart();
    if (Character* knight = TheCharacter.Get()) knight->Reset();
    if (GameObject* camera = MainCamera.Get())
        if (auto* run = camera->GetComponent<brv::GameCamera>()) run->Reset();
}

// Only closes the run's books and starts the wait. Leaving GameOver is up to a key in Update, the
// timer in FixedUpdate, or EndGameImmediately.
void GameMaster::EndGame() {
    AnalyticsManager::logEvent("Run Finished", false);
    ++RunsEnded;
    // A run that is over is never offered again (and credited twice).
    SaveGameState::ClearSaveGame();
    CurrentGameMode = GameMode::GameOver;
    RestartAllowedCountDown = TimeBeforeRestartAllowed;
}

void GameMaster::ResetGame(bool immediate) {
    // The guard holds back repeated automatic or tapped requests; the immediate return after
    // the quit-run dialog always goes through.
    if (ResetStarted && !immediate) return;
    Scene& scene = GetScene();
    if (GameObject* p = PauseGUI.Get()) p->SetActive(false);
    if (AudioManager* audio = AudioManager::Instance) audio->StopVoice();
    scene.Time().SetTimeScale(1.0f);
    Paused = false;
    if (!immediate) {
        // A request that comes too early stops here, after the pause panel, voice and time scale
        // have been dealt with, but before the guard is set or the mode changes. The next request
        // is therefore judged afresh.
        if (RestartAllowedCountDown > 0) return;
        ResetStarted = true;
        // The guard reopens by time alone and does not wait for ResetSequence to end. An immediate
        // reset neither sets nor clears it.
        scene.Tasks().Invoke(this, kResetGuardSeconds, [this] { ResetStarted = false; });
    }
    if (Character* knight = TheCharacter.Get()) knight->ProcessEndGame();
    // Set before the sequence starts, because the sequence may itself change the mode to Staging
    // and that must stand.
    CurrentGameMode = GameMode::Menu;
    scene.Tasks().Start(this, ResetSequence());
}

// Contains no waiting point, so once started it runs through in one go and no frame shows a
// half-reset scene. The order inside matters: the figures of the run are gathered before the
// knight is reset.
Task GameMaster::ResetSequence() {
    Character* knight = TheCharacter.Get();
    if (!KnightLinks::TutorialMode()) {
        if (knight) knight->PopulateLastRun();
        // A demonstration has no figures to show: it waits in staging again, no menu. Otherwise
        // the zoom starts here and now, so the menu and the standing knight show in one frame.
        MenuGUICamera* menuCamera = MainMenuCamera.Get() ? MainMenuCamera.Get()->GetComponent<MenuGUICamera>() : nullptr;
        if (menuCamera && !DemoRun) menuCamera->ZoomIn();
        if (PathNetwork* path = PathNetwork::SharedInstance) path->ResetToStart();
        SetGameGUI(mainMenuGUI.Get(), false);
        // Taken from the handle again, so that a knight removed during the calls above shows up as
        // null.
        knight = TheCharacter.Get();
        // The feats earned in the run show first, where the scene has a screen for them; the
        // game-over screen otherwise, so a run never ends on an empty menu.
        if (knight && PostRunFeatsGUI.Get() &&
            (!knight->AchievementsThisRun.empty() || !knight->CollectablesThisRun.empty()))
            SetGameGUI(PostRunFeatsGUI.Get(), true);
        else
            SetGameGUI(GameOverGUI.Get(), true);
        // Comes after the choice of screen, which reads this run's achievements and collectables
        // from the knight.
        if (knight) knight->Reset();
        if (GameObject* camera = MainCamera.Get())
            if (auto* run = camera->GetComponent<brv::GameCamera>()) run->Reset();
        HideBuyLabels();
        if (ReviewBegManager* review = ReviewBegManager::SharedInstance; review && OfferReviewPrompt && !DemoRun)
            review->AskForReview();
        // With no menu to zoom to, or in a demonstration, the panel just shown is hidden again and
        // the mode goes from Menu back to Staging, ready for the next start.
        if (!menuCamera || DemoRun) {
            SetGameGUI(GameOverGUI.Get(), false);
            SetGameGUI(PostRunFeatsGUI.Get(), false);
            CurrentGameMode = GameMode::Staging;
        }
    } else {
        if (knight) knight->Reset();
        if (GameObject* camera = MainCamera.Get())
            if (auto* run = camera->GetComponent<brv::GameCamera>()) run->Reset();
        if (PathNetwork* path = PathNetwork::SharedInstance) path->ResetToStart();
        // The single = fetches the knight afresh and tests it for null. StartClicked comes last,
        // when the knight, camera and path are all back at their start.
        if (KnightLinks::TutorialJumpAhead() && (knight = TheCharacter.Get())) knight->StartClicked();
    }
    co_return;
}

// Swaps the game-over and main menu panels for the store. CurrentGameMode is left as it is.
void GameMaster::ZoomToStore() {
    SetGameGUI(GameOverGUI.Get(), false);
    SetGameGUI(mainMenuGUI.Get(), false);
    // The zoom first: it wakes the menu's screens, so the store is awake to set itself up.
    if (GameObject* cameraObject = MainMenuCamera.Get())
        if (MenuGUICamera* menuCamera = cameraObject->GetComponent<MenuGUICamera>()) menuCamera->ZoomIn();
    SetGameGUI(StoreGUI.Get(), true);
}

void GameMaster::BounceBuyLabels() {
    if (GameObject* menu = mainMenuGUI.Get())
        if (MainMenuGUI* gui = menu->GetComponent<MainMenuGUI>()) gui->BounceBuyLabels();
}

// Does nothing if the menu object is absent or has no MainMenuGUI, so ResetSequence can call it in
// a scene without a menu.
void GameMaster::HideBuyLabels() {
    if (GameObject* menu = mainMenuGUI.Get())
        if (MainMenuGUI* gui = menu->GetComponent<MainMenuGUI>()) gui->HideBuyLabels();
}

}  // namespace brv

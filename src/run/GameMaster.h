#pragma once
// The one object that owns the game's mode: it switches the interface panels to match, runs
// the per-frame checks that belong to no single part (back key, pause, restart after death),
// and carries out the end of a run and the return to the menu.
#include "core/GameEnums.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Task.h"

#include <string>

namespace brv {

class Character;
class PathNetwork;

class GameMaster : public Component {
public:
    static inline GameMaster* SharedInstance = nullptr;
    static constexpr const char* Version = BRV_VERSION;  // the build's version, from CMake

    ObjectHandle PathMaster;
    ObjectHandle MainCamera;
    Handle<Character> TheCharacter;
    bool Paused = false;
    ObjectHandle mainMenuGUI, StoreGUI, GameOverGUI, PostRunFeatsGUI, GameGUI, EquipGUI;
    ObjectHandle PauseGUI, PauseButton, TitleGUI, tapToRun, GoalsPanel, MidRunAchievementPanel, CountPlate;
    ObjectHandle MainMenuCamera, VersionLabel;
    float TimeBeforeRestartAllowed = 2.0f;
    float TimeBeforeAutoRestart = 3.0f;
    float RestartAllowedCountDown = 0.0f;
    int RunsEnded = 0;  // runs that ended in this session (status, soak runs)
    bool DemoRun = false;  // the attract mode is playing: the run's end credits nothing
    // The first run of the day's free potion. Sessions driven by a script, random input, a
    // replay or the autopilot turn it off: nobody is there to close its box.
    bool OfferDailyGift = true;
    // The store suggestion's box, turned off for the same sessions for the same reason.
    bool OfferStoreNag = true;
    // The review prompt after a run, off for the same sessions.
    bool OfferReviewPrompt = true;
    std::string VersionText = "CHANGE ME IN SCENE ON GAMEMASTER";
    ObjectHandle openBox;  // the quit-run question while it is open
    std::string QuitRunHeader = "Quit Run";
    std::string QuitRunText = "Are you sure you want to quit running?";
    std::string NoText = "No";
    std::string YesText = "Yes";
    std::string ExitHeader = "Exiting";
    std::string ExitText = "Are you sure you want to exit Brevarion?";
    ObjectHandle exitBox;  // the exit question while it is open
    GameMode CurrentGameMode = GameMode::None;
    GameMode LastGameMode = GameMode::Staging;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    void OnApplicationPause(bool pause);
    void OnApplicationQuit();
    void Pause();
    // Asks whether to end the run; "Yes" ends it (or the tutorial) at once.
    void ConfirmEndRun();
    void EndRunConfirmed();
    void EndGame();
    void ResetGame(bool immediate);
    void EndGameImmediately();
    void EndTutorialImmediately();
    bool SaveCurrentGameState();
    // Shows or hides a panel; showing sends it "Initialize" (twice when this switched it on).
    static void SetGameGUI(GameObject* panel, bool e);
    void ZoomToStore();
    void BounceBuyLabels();
    void HideBuyLabels();

    bool ResetInProgress() const { return ResetStarted; }
    // Ends the resume count-down: the game runs again (the resume plate calls it).
    void ResumeFromPause();

private:
    Task ResetSequence();
    // The back key in staging: asks whether to leave the game.
    void AskToExit();
    bool ResetStarted = false;
    bool autoRestartPending = false;
    float autoRestartTimer = 0.0f;
    struct References {
        std::string pathMaster, mainCamera, character, mainMenu, store, gameOver, postRun, gameGUI, equip, pause,
            pauseButton, title, tapToRun, goals, midRun, countPlate, menuCamera, versionLabel;
    } names;
};

}  // namespace brv

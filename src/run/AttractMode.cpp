#include "run/AttractMode.h"

#include "knight/Character.h"
#include "knight/KnightLinks.h"
#include "run/GameMaster.h"
#include "ui/RunDisplayLinks.h"

#include <algorithm>

namespace brv {
namespace {
bool IsPlayerPress(const InputEvent& e) {
    return e.kind == InputEvent::Kind::KeyDown || e.kind == InputEvent::Kind::MouseDown ||
           e.kind == InputEvent::Kind::TouchDown;
}
}  // namespace

AttractMode::AttractMode(Scene& s, Autopilot::Options options, double idle)
    : scene(s), autopilot(s, options), idleSeconds(idle) {
    autopilot.SetPlaying(false);
}

AttractMode::~AttractMode() {
    if (demo) RunDisplayLinks::SetDemonstrating(false);
}

void AttractMode::Feed(double now, std::vector<InputEvent>& events) {
    GameMaster* master = GameMaster::SharedInstance;
    const Character* knight = Character::SharedInstance;
    const bool pressed = std::any_of(events.begin(), events.end(), IsPlayerPress);
    if (demo) {
        if (pressed) {
            // The press that ends the demonstration is not a gesture in the game.
            std::erase_if(events, IsPlayerPress);
            Stop();
            RunDisplayLinks::DemonstrationEndedByPlayer();
            idleSince = now;
            return;
        }
        autopilot.Feed(now, events);
        return;
    }
    // The player's own run counts again from its start.
    if (master && knight && knight->Mode == CharacterMode::Run) master->DemoRun = false;
    // Not on a record still in the tutorial: a demonstration would take its lessons, its
    // checkpoints and its completion for the player's own.
    const bool waiting = master && knight && !master->Paused && master->CurrentGameMode == GameMode::Staging &&
                         knight->Mode == CharacterMode::Hold && !KnightLinks::TutorialMode();
    if (pressed || !waiting || idleSince < 0.0) {
        idleSince = now;
        return;
    }
    if (now - idleSince >= idleSeconds) Start();
}

void AttractMode::Start() {
    GameMaster* master = GameMaster::SharedInstance;
    if (!master) return;
    master->DemoRun = true;
    demo = true;
    RunDisplayLinks::SetDemonstrating(true);
    ++started;
    autopilot.SetPlaying(true);
}

void AttractMode::Stop() {
    demo = false;
    RunDisplayLinks::SetDemonstrating(false);
    autopilot.SetPlaying(false);
    GameMaster* master = GameMaster::SharedInstance;
    Character* knight = Character::SharedInstance;
    if (!master || !knight) return;
    // Back to staging as the game itself gets there. The flag stays up until the player's own
    // run starts, so no late end-of-run step credits the demonstration.
    if (master->CurrentGameMode == GameMode::Running) {
        master->EndGameImmediately();
    } else if (master->CurrentGameMode == GameMode::GameOver || knight->IsDead()) {
        // Once the count-down is over an automatic restart may be on its way: the guarded reset
        // holds it off. Before that none is pending and the reset may go at once.
        master->ResetGame(master->RestartAllowedCountDown > 0.0f);
    }
}

}  // namespace brv

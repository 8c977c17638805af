#pragma once
// What the knight asks of the game around it that it does not own: the tutorial, the menu
// camera and the player's records. Each answer here is what holds while that part of the game
// is absent or idle (no tutorial running, no menu showing); the parts fill them in as they join.
// What the player bought, drunk and wears is the loadout's (progression/Loadout.h); what
// advances achievements goes to the achievement feed (progression/AchievementFeed.h).

namespace brv {

class PathTile;

namespace KnightLinks {

// Tutorial.
bool TutorialMode();
bool TutorialJumpAhead();
void TutorialApproachingTile(PathTile* tile);
void TutorialHideSwipeHint();
void TutorialStopLaneHighlight();
void TutorialResetRun();
// The tutorial is over: neither its mode nor its jump-ahead start stays on.
void TutorialEndModes();

// Menu camera.
bool MenuShowing();
bool MenuCameraActive();

// Progress record: the player's records copied at the start of a run.
int RecordHighScore();
int RecordHighestDistance();
bool RecordTutorialComplete();

}  // namespace KnightLinks
}  // namespace brv

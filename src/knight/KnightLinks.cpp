#include "knight/KnightLinks.h"

namespace brv::KnightLinks {

bool TutorialMode() { return false; }
bool TutorialJumpAhead() { return false; }
void TutorialApproachingTile(PathTile*) {}
void TutorialHideSwipeHint() {}
void TutorialResetRun() {}

bool MenuShowing() { return false; }
bool MenuCameraActive() { return false; }

float MoonMultiplier() { return 1.0f; }
bool MoonRockSlippersEquipped() { return false; }
bool ChickenSuitWorn() { return false; }
bool NotDyingPotionEquipped() { return false; }
bool MonkeyPawOffersResurrection() { return false; }

int RecordHighScore() { return 0; }
int RecordHighestDistance() { return 0; }

}  // namespace brv::KnightLinks

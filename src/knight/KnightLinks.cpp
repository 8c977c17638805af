/*
 * Forwards the knight's questions and notices to the tutorial and progress managers, looking each
 * one up at every call. Callers need no null checks: without a manager, questions answer false or
 * zero and notices do nothing.
 */
#include "knight/KnightLinks.h"

#include "progression/ProgressManager.h"
#include "tutorial/TutorialManager.h"

namespace brv::KnightLinks {

bool TutorialMode() {
    const TutorialManager* t = TutorialManager::SharedInstance;
    return t && t->TutorialMode;
}
bool TutorialJumpAhead() {
    const TutorialManager* t = TutorialManager::SharedInstance;
    return t && t->TutorialJumpAhead;
}
void TutorialApproachingTile(PathTile* tile) {
    if (TutorialManager* t = TutorialManager::SharedInstance) t->UpdateForTutorialID(tile);
}
void TutorialHideSwipeHint() {
    if (TutorialManager* t = TutorialManager::SharedInstance) t->HideSwipeHint();
}
void TutorialStopLaneHighlight() {
    if (TutorialManager* t = TutorialManager::SharedInstance) t->StopLaneHighlight();
}
void TutorialResetRun() {
    if (TutorialManager* t = TutorialManager::SharedInstance) t->Reset();
}
void TutorialEndModes() {
    // Clears the two flags directly and does not call Reset, which stays a separate step through
    // TutorialResetRun.
    if (TutorialManager* t = TutorialManager::SharedInstance) t->TutorialMode = t->TutorialJumpAhead = false;
}

bool MenuShowing() { return false; }
bool MenuCameraActive() { return false; }

int RecordHighScore() {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    // Zero stands both for a missing record keeper and for a record of zero; callers cannot tell
    // them apart.
    return pm ? pm->HighScore() : 0;
}
int RecordHighestDistance() {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    return pm ? pm->HighestDistance() : 0;
}
bool RecordTutorialComplete() {
    const ProgressManager* pm = ProgressManager::SharedInstance;
    return pm && pm->TutorialComplete();
}

}  // namespace brv::KnightLinks

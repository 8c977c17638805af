#include "hazards/traps/TrapSignals.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "services/SoundTriggers.h"

namespace brv::TrapSignals {

void SendPlay(GameObject& root) {
    if (root.IsDestroyed() || !root.ActiveInHierarchy()) return;
    // Collected first: a receiver of the message may switch parts on or off.
    std::vector<Handle<PlayTriggerSound>> sounds;
    for (PlayTriggerSound* s : root.GetComponentsInChildren<PlayTriggerSound>()) sounds.emplace_back(s);
    root.BroadcastMessage(Play);
    for (const Handle<PlayTriggerSound>& h : sounds)
        if (PlayTriggerSound* s = h.Get(); s && s->IsActiveAndEnabled()) s->Play();
}

Tween* OwnTween(const GameObject& object) { return object.GetComponent<Tween>(); }

void HoldTweenAtStart(GameObject& object) {
    Tween* tween = OwnTween(object);
    if (!tween) return;
    // A trap's tween moves what kills: in the physics step, as the knight moves.
    tween->physicsStep = true;
    // Rewinding first keeps the value it started from, so a pooled part comes back where it
    // was authored; a tween that never played starts here so that a resume can run it.
    tween->Reset();
    if (!tween->IsPlaying() && !tween->IsPaused()) tween->Play();
    tween->Pause();
    tween->ResetDelay();
}

}  // namespace brv::TrapSignals

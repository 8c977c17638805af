/*
 * Turns an entry into the parent's start signal, latching before it sends so that a nested call
 * does nothing.
 */
#include "hazards/traps/TrapTrigger.h"

#include "engine/scene/GameObject.h"
#include "hazards/traps/TrapSignals.h"

namespace brv {

void TrapTrigger::OnTriggerEnter(Collider&) { Fire(); }

void TrapTrigger::Fire() {
    if (disabled) return;
    disabled = true;
    if (GameObject* parent = Object().Parent()) TrapSignals::SendPlay(*parent);
}

}  // namespace brv

#include "knight/LootGrabber.h"

#include "engine/scene/Scene.h"
#include "knight/Character.h"
#include "treasure/Loot.h"

namespace brv {

void LootGrabber::Start() {
    if (Character* knight = Object().GetComponentInParent<Character>()) charTransform = knight->CharacterStage;
}

// Measured where the knight moves: a coin it passes is taken at any frame rate.
void LootGrabber::FixedUpdate() {
    Character* knight = Character::SharedInstance;
    PathTile* tile = knight ? knight->currentTile.Get() : nullptr;
    if (!tile) return;
    d = knight->ManaMad ? ManaMadDist : Dist;
    GameObject* trailObject = tile->TreasureTrail.Get();
    TreasureTrail* trail = trailObject ? trailObject->GetComponent<TreasureTrail>() : nullptr;
    if (!trail) {
        // Trails are pooled: the one remembered here may be reused further on, so forget it.
        loots.clear();
        currentTrail.Reset();
        return;
    }
    if (trail != currentTrail.Get()) {
        currentTrail = trail;
        loots.clear();
        for (Loot* loot : trail->LootObjects()) loots.emplace_back(loot);
    }
    GameObject* stage = charTransform.Get();
    if (!stage) return;
    const glm::vec3 at = stage->transform.Position();
    for (const Handle<Loot>& h : loots) {
        Loot* loot = h.Get();
        if (!loot || !loot->Object().ActiveInHierarchy()) continue;
        const glm::vec3 delta = loot->GetTransform().Position() - at;
        if (glm::dot(delta, delta) < d) loot->PickUpLoot();
    }
}

}  // namespace brv

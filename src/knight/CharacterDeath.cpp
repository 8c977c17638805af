// The knight's death and return to life.
#include "knight/Character.h"
#include "knight/KnightLinks.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "run/GameMaster.h"
#include "services/AudioManager.h"

namespace brv {

bool Character::ResurrectionPending() const {
    return KnightLinks::NotDyingPotionEquipped() || KnightLinks::MonkeyPawOffersResurrection() || DiedDuringMana;
}

void Character::Die(GameObject* /*hitObject*/) {
    if (AudioManager* audio = AudioManager::Instance) audio->StopMusic();
    Mode = CharacterMode::Dead;
    deathType = DeathType::Default;
    RunSoundStop();
    if (ResurrectionPending()) return;
    if (GameMaster* gm = GameMaster::SharedInstance) gm->EndGame();
}

void Character::Alive() {
    Mode = CharacterMode::Hold;
    deathType = DeathType::None;
    for (MeshRenderer* r : Object().GetComponentsInChildren<MeshRenderer>(true)) r->visible = true;
    if (GameObject* shadow = ShadowBlob.Get())
        if (auto* r = shadow->GetComponent<MeshRenderer>()) r->visible = true;
}

}  // namespace brv

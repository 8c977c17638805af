#include "knight/Footsteps.h"

#include "knight/Character.h"
#include "services/AudioManager.h"

namespace brv {

void Footsteps::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "Footstep") return;
    // The run clip still plays while it fades into a jump: no steps in the air.
    const Character* knight = Character::SharedInstance;
    if (!knight || knight->Mode != CharacterMode::Run || knight->Jumping || knight->Falling) return;
    AudioManager::Play(steps % 2 == 0 ? "footstep1" : "footstep2");
    ++steps;
}

}  // namespace brv

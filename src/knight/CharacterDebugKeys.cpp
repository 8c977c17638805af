// Developer keys that hand the running knight its powers, for trying them out on the desktop
// and in scripted screenshots. Off unless the game was started with --dev-keys: a player's
// number keys must not hand out swords.
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "knight/Character.h"

namespace brv {

void Character::Update() {
    if (!DeveloperKeys || Mode != CharacterMode::Run) return;
    const Input& input = GetScene().GetInput();
    if (input.GetKeyDown("1")) GetSword(3);
    if (input.GetKeyDown("2")) GetShield(3);
    if (input.GetKeyDown("3")) StartRampage();
    if (input.GetKeyDown("4")) CollectMana();
}

}  // namespace brv

#include "progression/ManagedLoadout.h"
#include "progression/SkinManager.h"

namespace brv {

// The outfit manager knows what is worn; without one, the default loadout's.
SkinTypes ManagedLoadout::CurrentSkin() const {
    if (const SkinManager* skins = SkinManager::SharedInstance) return skins->CurrentSkin;
    return DefaultLoadout::CurrentSkin();
}

}  // namespace brv

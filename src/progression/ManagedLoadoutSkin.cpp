#include "progression/ManagedLoadout.h"

namespace brv {

// Until the outfit manager answers, the default loadout's.
SkinTypes ManagedLoadout::CurrentSkin() const { return DefaultLoadout::CurrentSkin(); }

}  // namespace brv

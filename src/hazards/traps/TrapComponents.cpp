/*
 * Ties each trap component type to the string the registry knows it by, in one list for the whole
 * trap family.
 */
#include "hazards/traps/TrapComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "hazards/traps/AutoPlay.h"
#include "hazards/traps/BatteringRam.h"
#include "hazards/traps/CarWash.h"
#include "hazards/traps/Pendulum.h"
#include "hazards/traps/Portcullis.h"
#include "hazards/traps/Spikes.h"
#include "hazards/traps/TrapTrigger.h"
#include "hazards/traps/TweenStarters.h"
#include "hazards/traps/WallBlade.h"

namespace brv {

// The strings are the link to the scene data, not the class names: a class may be renamed freely,
// but a changed string no longer matches data that uses the old one. A new trap component needs
// its own line here to be registered with the others.
void RegisterTrapComponents(ComponentRegistry& registry) {
    registry.Register<Spikes>("Spikes");
    registry.Register<Pendulum>("Pendulum");
    registry.Register<CarWash>("CarWash");
    registry.Register<WallBlade>("WallBlade");
    registry.Register<WallBladeContainer>("WallBladeContainer");
    registry.Register<BatteringRam>("BatteringRam");
    registry.Register<PortcullisMove>("PortcullisMove");
    registry.Register<PortcullisTrigger>("PortcullisTrigger");
    registry.Register<TrapTrigger>("TrapTrigger");
    registry.Register<WallPressTrigger>("WallPressTrigger");
    registry.Register<TweenResumer>("TweenResumer");
    registry.Register<CwodAutoPlay>("CwodAutoPlay");
    registry.Register<WallBladesAutoPlay>("WallBladesAutoPlay");
    registry.Register<WallPressAutoPlay>("WallPressAutoPlay");
    registry.Register<AutoPlay>("AutoPlay");
}

}  // namespace brv

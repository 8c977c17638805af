/*
 * Fills the registry with the engine's component factories, keyed by the names templates use. Each
 * entry only stores a lambda that later adds a default-constructed component to the object it is
 * given, so no component is built here. The registry is then handed on to RegisterUiComponents.
 */
#include "engine/animation/AnimationComponent.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiComponents.h"

namespace brv {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    // The string, not the class name, is what a lookup matches: LightComponent can be renamed
    // freely, but changing "Light" leaves the old name unknown.
    registry.Register<LightComponent>("Light");
    registry.Register<CameraComponent>("Camera");
    registry.Register<RenderSettings>("RenderSettings");
    registry.Register<ParticleEmitter>("ParticleEmitter");
    registry.Register<WorldText>("WorldText");
    registry.Register<ScreenSprite>("ScreenSprite");
    registry.Register<AnimationComponent>("Animation");
    registry.Register<Collider>("Collider");
    registry.Register<Rigidbody>("Rigidbody");
    registry.Register<PhysicsSettings>("PhysicsSettings");
    registry.Register<AudioSource>("AudioSource");
    registry.Register<AudioListener>("AudioListener");
    registry.Register<Tween>("Tween");
    RegisterUiComponents(registry);
}

}  // namespace brv

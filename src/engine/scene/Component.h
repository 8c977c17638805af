#pragma once
// Behaviour attached to a scene object. The scene calls the hooks below in this order:
// Awake once when created (or at the first activation), OnEnable/OnDisable as the component
// becomes active and enabled or stops being so, Start once before its first Update, then
// FixedUpdate per physics step and Update/LateUpdate per frame, OnDestroy when it goes.
#include "engine/scene/Handle.h"

#include <any>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>

namespace brv {

class GameObject;
class Transform;
class Scene;
class Collider;

using MessageArg = std::any;

// The hooks the frame loop calls; the scene keeps a list per hook of the components whose kind
// overrides it, so a frame visits only what runs.
enum ComponentHook : uint8_t {
    HookStart = 1u << 0,
    HookFixedUpdate = 1u << 1,
    HookUpdate = 1u << 2,
    HookAnimate = 1u << 3,
    HookLateUpdate = 1u << 4,
    AllHooks = 0x1F,
};

class Component : public Entity {
public:
    ~Component() override = default;

    GameObject& Object() const { return *owner; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    // Once a frame after Update and the tasks, before LateUpdate: models pose their bones.
    virtual void Animate() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

    // A named message sent to the object (and its children, for broadcasts). Unhandled names
    // are simply ignored.
    virtual void OnMessage(std::string_view /*name*/, const MessageArg& /*arg*/) {}
    // Taken from and given back to an object pool.
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
    // Trigger volumes touching this object's colliders.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

    // Fields authored in a template. Return false with a message for values that make no sense;
    // unknown fields are the component's own business (most ignore them).
    virtual bool Configure(const nlohmann::json& /*fields*/, std::string* /*error*/) { return true; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool live = false;  // OnEnable has run and OnDisable has not
    uint8_t hooks = AllHooks;  // the hooks its kind overrides
    uint64_t order = 0;        // creation order in the scene: the order hooks are called in
};

namespace detail {
// A kind keeps the base hook when naming it from the kind still finds Component's own.
// An override the name cannot reach (private, overloaded) counts as overriding.
#define BRV_KEEPS_BASE_HOOK(hook)                                                                \
    template <class T>                                                                          \
    constexpr bool KeepsBase##hook = requires {                                                 \
        requires std::is_same_v<decltype(&T::hook), void (Component::*)()>;                     \
    };
BRV_KEEPS_BASE_HOOK(Start)
BRV_KEEPS_BASE_HOOK(FixedUpdate)
BRV_KEEPS_BASE_HOOK(Update)
BRV_KEEPS_BASE_HOOK(Animate)
BRV_KEEPS_BASE_HOOK(LateUpdate)
#undef BRV_KEEPS_BASE_HOOK
}  // namespace detail

// The hooks that kind T overrides, known when it is compiled.
template <class T>
constexpr uint8_t HooksOf() {
    uint8_t m = 0;
    if (!detail::KeepsBaseStart<T>) m |= HookStart;
    if (!detail::KeepsBaseFixedUpdate<T>) m |= HookFixedUpdate;
    if (!detail::KeepsBaseUpdate<T>) m |= HookUpdate;
    if (!detail::KeepsBaseAnimate<T>) m |= HookAnimate;
    if (!detail::KeepsBaseLateUpdate<T>) m |= HookLateUpdate;
    return m;
}

}  // namespace brv

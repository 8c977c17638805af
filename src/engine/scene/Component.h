#pragma once
// Behaviour attached to a scene object. The scene calls the hooks below in this order:
// Awake once when created (or at the first activation), OnEnable/OnDisable as the component
// becomes active and enabled or stops being so, Start once before its first Update, then
// FixedUpdate per physics step and Update/LateUpdate per frame, OnDestroy when it goes.
#include "engine/scene/Handle.h"

#include <any>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace brv {

class GameObject;
class Transform;
class Scene;
class Collider;

using MessageArg = std::any;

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
};

}  // namespace brv

#pragma once
// A node of the scene: a name, a tag, a layer, an active switch, a transform, components and
// children. Objects are made and destroyed through their Scene.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

class Scene;
class Collider;

class GameObject : public Entity {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    Scene& GetScene() const { return scene; }
    Transform transform;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    int Layer() const { return layer; }
    void SetLayer(int value);
    void SetLayerRecursively(int value);

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);
    // Being destroyed: handles already read empty, the memory goes at the frame's safe point.
    bool IsDestroyed() const { return IsRetired(); }

    GameObject* Parent() const { return parent; }
    const std::vector<GameObject*>& Children() const { return children; }
    // Keeps the world placement when worldPositionStays, else keeps the local values.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    GameObject* FindChild(std::string_view nameOrPath) const;     // direct child, or "a/b/c"
    GameObject* FindDescendant(std::string_view name) const;      // depth first, self excluded
    bool IsChildOf(const GameObject* ancestor) const;             // self counts

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), HooksOf<T>());
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (!c->IsRetired())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : children)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // The object or one of its descendants, switched on or not, has a T.
    template <class T>
    bool Carries() const {
        return GetComponentInChildren<T>(true) != nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (const auto& c : components)
            if (!c->IsRetired())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (GameObject* child : children) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Delivers a named message to this object's components; no receiver is needed.
    // Objects that are switched off are asleep and receive nothing.
    void SendMessage(std::string_view message, const MessageArg& arg = {});
    // The same, to this object and every active descendant.
    void BroadcastMessage(std::string_view message, const MessageArg& arg = {});

    // Bumped whenever a component joins or leaves, so lookups by kind can be cached.
    uint32_t ComponentVersion() const { return componentVersion; }

private:
    friend class Scene;
    friend class Transform;
    friend class PhysicsScene;
    void Attach(std::unique_ptr<Component> component, uint8_t hooks);
    void RefreshActiveInHierarchy();
    void RemoveChild(GameObject* child);

    Scene& scene;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    GameObject* parent = nullptr;
    std::vector<GameObject*> children;
    std::vector<std::unique_ptr<Component>> components;
    uint32_t componentVersion = 0;
    std::vector<Collider*> bodies;  // colliders with a body in the world: told when this moves
};

using ObjectHandle = Handle<GameObject>;

}  // namespace brv

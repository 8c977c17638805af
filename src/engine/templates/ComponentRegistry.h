#pragma once
// Component types that templates may name, each with a factory. Engine and game register
// theirs once at start-up (explicit calls: static registration does not survive static
// libraries).
#include "engine/scene/GameObject.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace brv {

class Component;
class GameObject;

class ComponentRegistry {
public:
    using Factory = std::function<Component*(GameObject&)>;

    template <class T>
    void Register(const std::string& typeName) {
        factories[typeName] = [](GameObject& o) -> Component* { return o.AddComponent<T>(); };
    }
    void Register(const std::string& typeName, Factory factory) { factories[typeName] = std::move(factory); }
    bool Has(const std::string& typeName) const { return factories.count(typeName) > 0; }
    // nullptr for an unknown type.
    Component* Create(const std::string& typeName, GameObject& owner) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, Factory> factories;
};

// The engine's own components (renderers, lights, cameras, colliders, animation ...).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace brv

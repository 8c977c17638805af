/*
 * Turns a type name into a component by running its registered factory on the owner.
 */
#include "engine/templates/ComponentRegistry.h"

#include "engine/scene/GameObject.h"

namespace brv {

Component* ComponentRegistry::Create(const std::string& typeName, GameObject& owner) const {
    auto it = factories.find(typeName);
    return it == factories.end() ? nullptr : it->second(owner);
}

// Sorted by name, since the map iterates in key order.
std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories) names.push_back(name);
    return names;
}

}  // namespace brv

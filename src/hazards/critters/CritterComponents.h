#pragma once
// The critters' components, by the names the scene data uses.
namespace brv {
class ComponentRegistry;
void RegisterCritterComponents(ComponentRegistry& registry);
}  // namespace brv

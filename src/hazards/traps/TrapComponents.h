#pragma once
// The trap machinery's components, by the names the scene data uses.
namespace brv {
class ComponentRegistry;
void RegisterTrapComponents(ComponentRegistry& registry);
}  // namespace brv

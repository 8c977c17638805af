#pragma once
// Pick-ups and their companion effects, by the names the scene data uses.
namespace brv {
class ComponentRegistry;
void RegisterPickUpComponents(ComponentRegistry& registry);
}  // namespace brv

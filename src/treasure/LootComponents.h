#pragma once
// Loot, trails, chests and their rules, by the names the scene data uses.
namespace brv {
class ComponentRegistry;
void RegisterLootComponents(ComponentRegistry& registry);
}  // namespace brv

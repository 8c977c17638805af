#pragma once
// Ties the services that face outside the game (news, promotions, analytics, social posts) to
// the managers and screens that use them, once the game scene is built.
namespace brv {

class ComponentRegistry;
class Scene;

void RegisterOutsideComponents(ComponentRegistry& registry);
void ConnectOutsideServices(Scene& scene);

}  // namespace brv

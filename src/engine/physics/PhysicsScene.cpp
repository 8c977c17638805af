#include "engine/physics/PhysicsScene.h"

namespace brv {
void PhysicsScene::Step(float) { (void)scene; }
}  // namespace brv

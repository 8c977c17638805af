#pragma once
// The scene's side of physics: colliders and rigid bodies on scene objects, kept in step with
// their transforms, and trigger notifications delivered to the objects' components.
namespace brv {

class Scene;

class PhysicsScene {
public:
    explicit PhysicsScene(Scene& scene) : scene(scene) {}
    void Step(float dt);

private:
    Scene& scene;
};

}  // namespace brv

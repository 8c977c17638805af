#pragma once
// Named pools of template instances. Spawning takes a resting instance (or makes one), puts it
// under the given parent at a local placement, switches it on and tells its components
// (OnSpawned, so they prepare again); despawning tells them (OnDespawned, so they clean up),
// switches it off and parks it under the pool.
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace brv {

class GameObject;
class Scene;

class SpawnPool {
public:
    SpawnPool(Scene& scene, std::string name);
    ~SpawnPool();
    SpawnPool(const SpawnPool&) = delete;
    SpawnPool& operator=(const SpawnPool&) = delete;

    const std::string& Name() const { return name; }
    GameObject* Root() const { return root.Get(); }

    // Makes `preload` resting instances now. False (and a message) for an unknown template.
    bool AddTemplate(const std::string& templatePath, int preload, std::string* error = nullptr);
    bool HasTemplate(const std::string& templatePath) const { return resting.count(templatePath) > 0; }

    // nullptr (and a message) when the template is unknown.
    GameObject* Spawn(const std::string& templatePath, GameObject* parent, glm::vec3 localPosition,
                      glm::quat localRotation, std::string* error = nullptr);
    GameObject* Spawn(const std::string& templatePath, GameObject* parent = nullptr, std::string* error = nullptr);
    // False when the object is not a spawned instance of this pool.
    bool Despawn(GameObject* object);
    bool IsSpawned(const GameObject* object) const;
    // The template a spawned instance was made from; nullptr when it is not one of this pool's.
    const std::string* TemplateOf(const GameObject* object) const;
    void DespawnAll();

    size_t SpawnedCount() const { return spawned.size(); }
    size_t RestingCount(const std::string& templatePath) const;

private:
    GameObject* Make(const std::string& templatePath, std::string* error);

    Scene& scene;
    std::string name;
    Handle<GameObject> root;
    std::map<std::string, std::vector<Handle<GameObject>>> resting;
    // Spawned instance (by slot) to the template it came from.
    struct Record {
        Handle<GameObject> object;
        std::string templatePath;
    };
    std::unordered_map<uint32_t, Record> spawned;
};

class PoolManager {
public:
    explicit PoolManager(Scene& scene) : scene(scene) {}
    ~PoolManager();

    SpawnPool& Create(const std::string& name);  // returns the existing pool of that name
    SpawnPool* Get(const std::string& name) const;
    bool Has(const std::string& name) const { return pools.count(name) > 0; }
    void Destroy(const std::string& name);  // destroys its instances, spawned or resting
    // The pool that spawned the object, if any.
    SpawnPool* PoolOf(const GameObject* object) const;
    std::vector<std::string> Names() const;

private:
    Scene& scene;
    std::map<std::string, std::unique_ptr<SpawnPool>> pools;
};

}  // namespace brv

/*
 * Recycles template instances instead of building a new one for each spawn. An instance moves
 * between two tables: handles in `resting`, listed per template and parented under the pool's
 * root, and records in `spawned`, keyed by scene slot. Spawn() moves it one way and Despawn() the
 * other, and both notify its components on the way. The tables hold handles because other code may
 * destroy an instance at any time. PoolManager owns the pools by name.
 */
#include "engine/pool/PoolManager.h"

#include "core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateLibrary.h"

namespace brv {

SpawnPool::SpawnPool(Scene& scene, std::string poolName) : scene(scene), name(std::move(poolName)) {
    GameObject* r = scene.CreateObject("Pool " + name);
    r->SetActive(false);  // resting instances sleep under a switched-off root
    root = r;
}

// Spawned instances hang under other parents, so they are destroyed one by one; the resting ones
// go with the root. OnDespawned is not called here.
SpawnPool::~SpawnPool() {
    for (auto& [slot, record] : spawned)
        if (GameObject* o = record.object.Get()) scene.Destroy(o);
    if (GameObject* r = root.Get()) scene.Destroy(r);
}

GameObject* SpawnPool::Make(const std::string& templatePath, std::string* error) {
    TemplateLibrary* library = scene.Templates();
    if (!library) {
        if (error) *error = "no templates loaded";
        return nullptr;
    }
    return library->Instantiate(scene, templatePath, root.Get(), error);
}

bool SpawnPool::AddTemplate(const std::string& templatePath, int preload, std::string* error) {
    // The key itself is what HasTemplate() looks for, so a known template stays registered even
    // with a preload of 0, while an unknown one has its empty entry removed again.
    auto& list = resting[templatePath];
    if (!scene.Templates() || !scene.Templates()->Has(templatePath)) {
        if (list.empty()) resting.erase(templatePath);
        if (error) *error = "unknown template '" + templatePath + "'";
        return false;
    }
    // `preload` is a total, not an addition: with 2 already resting and a preload of 5, 3 are
    // made. If one fails, those made before it stay.
    for (int i = int(list.size()); i < preload; ++i) {
        GameObject* o = Make(templatePath, error);
        if (!o) return false;
        list.push_back(o);
    }
    return true;
}

size_t SpawnPool::RestingCount(const std::string& templatePath) const {
    auto it = resting.find(templatePath);
    return it == resting.end() ? 0 : it->second.size();
}

GameObject* SpawnPool::Spawn(const std::string& templatePath, GameObject* parent, glm::vec3 localPosition,
                             glm::quat localRotation, std::string* error) {
    GameObject* object = nullptr;
    auto& list = resting[templatePath];
    // Takes the most recently parked instance first and drops handles that no longer resolve.
    while (!list.empty() && !object) {
        object = list.back().Get();  // someone may have destroyed a resting instance
        list.pop_back();
    }
    if (!object) {
        object = Make(templatePath, error);
        if (!object) {
            // The lookup above may have just created this entry; left empty, it would make
            // HasTemplate() answer true.
            if (list.empty()) resting.erase(templatePath);
            return nullptr;
        }
    }
    object->SetParent(parent, false);
    // Position and rotation are replaced, but the instance keeps the local scale it already has.
    object->transform.SetLocal(localPosition, localRotation, object->transform.LocalScale());
    // Recorded before the components are told, so IsSpawned() and TemplateOf() already work inside
    // OnSpawned.
    spawned[object->SlotIndex()] = Record{object, templatePath};
    // Parking does not touch the instance's own active flag; an instance put to sleep only by the
    // root wakes through the new parent, without this call.
    if (!object->ActiveSelf()) object->SetActive(true);
    // Prepare again: every component of the instance, switched on or not.
    std::vector<Component*> all = object->GetComponentsInChildren<Component>(true);
    for (Component* c : all)
        if (!c->IsRetired()) c->OnSpawned();
    return object;
}

GameObject* SpawnPool::Spawn(const std::string& templatePath, GameObject* parent, std::string* error) {
    return Spawn(templatePath, parent, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), error);
}

bool SpawnPool::IsSpawned(const GameObject* object) const {
    if (!object || object->IsDestroyed()) return false;
    auto it = spawned.find(object->SlotIndex());
    // A matching slot is not enough: the record's handle must still resolve to this very object.
    return it != spawned.end() && it->second.object.Get() == object;
}

const std::string* SpawnPool::TemplateOf(const GameObject* object) const {
    if (!IsSpawned(object)) return nullptr;
    return &spawned.find(object->SlotIndex())->second.templatePath;
}

bool SpawnPool::Despawn(GameObject* object) {
    if (!IsSpawned(object)) {
        if (object) Log::Warning("pool " + name + ": despawn of an object it did not spawn: " + object->Name());
        return false;
    }
    auto it = spawned.find(object->SlotIndex());
    // Copied because erasing the record destroys the string, and the path is needed again below.
    const std::string templatePath = it->second.templatePath;
    // Erased before the callbacks, so a component that despawns the same object from OnDespawned
    // is turned away instead of recursing.
    spawned.erase(it);
    std::vector<Component*> all = object->GetComponentsInChildren<Component>(true);
    for (Component* c : all)
        if (!c->IsRetired()) c->OnDespawned();
    if (object->IsDestroyed()) return true;  // a component destroyed it while cleaning up
    object->SetParent(root.Get(), false);
    resting[templatePath].push_back(object);
    return true;
}

void SpawnPool::DespawnAll() {
    // Collected first, because Despawn() erases from `spawned` and would upset a loop over it.
    std::vector<GameObject*> live;
    for (auto& [slot, record] : spawned)
        if (GameObject* o = record.object.Get()) live.push_back(o);
    for (GameObject* o : live) Despawn(o);
    // Drops the records whose instances were destroyed elsewhere, which the loop above skipped.
    spawned.clear();
}

PoolManager::~PoolManager() = default;

SpawnPool& PoolManager::Create(const std::string& poolName) {
    // A new name gets a null entry here, which the next line fills.
    auto& slot = pools[poolName];
    if (!slot) slot = std::make_unique<SpawnPool>(scene, poolName);
    return *slot;
}

SpawnPool* PoolManager::Get(const std::string& poolName) const {
    auto it = pools.find(poolName);
    return it == pools.end() ? nullptr : it->second.get();
}

// Runs the pool's destructor, so references and pointers from Create() or Get() dangle afterwards;
// an unknown name does nothing.
void PoolManager::Destroy(const std::string& poolName) { pools.erase(poolName); }

SpawnPool* PoolManager::PoolOf(const GameObject* object) const {
    for (const auto& [n, pool] : pools)
        if (pool->IsSpawned(object)) return pool.get();
    return nullptr;
}

std::vector<std::string> PoolManager::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, pool] : pools) names.push_back(name);
    return names;
}

}  // namespace brv

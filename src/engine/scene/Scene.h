#pragma once
// Owns every scene object and runs their components' hooks in a fixed order.
// Removal is deferred to safe points of the frame: a destroyed object's handles read empty
// at once, its memory goes when no iteration can still be holding it.
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneServices.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brv {

class GameTime;
class TaskScheduler;
class Input;
class PhysicsScene;
class TemplateLibrary;
class PoolManager;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Marks the object and its descendants destroyed (handles read empty at once) and frees
    // them at the next safe point. With a delay, that happens after `delaySeconds` of game time.
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component);
    // Only outside the frame's iterations (tests, shutdown, tools).
    void DestroyImmediate(GameObject* object);

    // First object with that name (active ones only, as a search from the top would see), or a
    // path "Root/Child/Grandchild".
    GameObject* Find(std::string_view nameOrPath) const;
    // The same, switched-off objects included (scene references to hidden panels).
    GameObject* FindAny(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindComponent() const {
        for (Component* c : components)
            if (c && !c->IsRetired())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        for (Component* c : components)
            if (c && !c->IsRetired())
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    const std::vector<GameObject*>& Roots() const { return roots; }
    size_t ObjectCount() const { return objects.size(); }
    size_t ComponentCount() const { return components.size(); }
    // Starts the components made since the last pass now instead of at the next step (a
    // restored run's objects, whose start-up must come before the run goes on).
    void RunStarts();

    // Hooks of the frame, in the order the frame loop calls them.
    void FixedStep();      // FixedUpdate of every live component, then physics and triggers
    void UpdateStep();     // Start where due, then Update
    void AnimateStep();
    void LateUpdateStep();
    void ReleaseDestroyed();  // the safe point

    // While instantiating a template, components wait with Awake/OnEnable until the whole
    // tree is built, so they can find their siblings and children.
    void BeginBatch();
    void EndBatch();

    GameTime& Time() const { return *time; }
    TaskScheduler& Tasks() const { return *tasks; }
    Input& GetInput() const { return *input; }
    PhysicsScene& Physics() const { return *physics; }
    PoolManager& Pools() const { return *pools; }
    // Set by the engine when templates are loaded; nullptr in bare test scenes.
    TemplateLibrary* Templates() const { return templates; }
    void SetTemplates(TemplateLibrary* library) { templates = library; }
    const SceneServices& Services() const { return services; }
    void SetServices(const SceneServices& value) { services = value; }

    // Components a hook would visit now (live ones whose kind overrides it), in call order.
    size_t HookListSize(ComponentHook hook) const;

private:
    friend class GameObject;
    friend class Component;
    // Live components of one hook, by creation order. A component that leaves leaves a hole
    // (kept for it should it come back), so a big scene going away costs no shifting; holes are
    // swept out once they are half the list. Shifts bump the version, so a walk in progress
    // finds its place again.
    struct HookList {
        struct Entry {
            uint64_t order;
            Component* component;  // nullptr: a hole
        };
        std::vector<Entry> entries;
        size_t holes = 0;
        uint64_t version = 0;
        void Insert(Component* c);
        void Erase(Component* c);
        template <class Gone>
        void Sweep(Gone&& gone);
    };
    enum HookSlot { StartSlot, FixedSlot, UpdateSlot, AnimateSlot, LateSlot, SlotCount };
    // Calls `hook` on the list's components made before the walk began, as far as they are
    // still live and started when their turn comes.
    template <class Visit>
    void Walk(HookSlot slot, Visit&& visit);
    void SetLive(Component* component, bool value);
    static bool Running(const Component* component);  // live, started and not destroyed
    static bool EarlierThan(const Component* component, uint64_t order);

    void Register(Component* component);
    void Activate(Component* component);    // Awake, then OnEnable when live
    void UpdateLiveness(Component* component);
    void MarkDestroyed(GameObject* object);
    void FreeObject(GameObject* object, std::vector<const Component*>& freed);

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<GameObject*> roots;
    std::vector<Component*> components;  // creation order; nulls removed at the safe point
    std::vector<GameObject*> pendingFree;
    std::vector<Component*> pendingFreeComponents;
    std::vector<Component*> batched;
    std::array<HookList, SlotCount> hookLists;  // StartSlot: live ones not started yet
    uint64_t nextOrder = 1;
    int batchDepth = 0;
    bool iterating = false;

    std::unique_ptr<GameTime> time;
    std::unique_ptr<TaskScheduler> tasks;
    std::unique_ptr<Input> input;
    std::unique_ptr<PhysicsScene> physics;
    std::unique_ptr<PoolManager> pools;
    TemplateLibrary* templates = nullptr;
    SceneServices services;
};

}  // namespace brv

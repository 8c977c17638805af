#include "engine/scene/Scene.h"

#include "engine/input/Input.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/pool/PoolManager.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"

#include <algorithm>

namespace brv {

Scene::Scene()
    : time(std::make_unique<GameTime>()),
      tasks(std::make_unique<TaskScheduler>(*time)),
      input(std::make_unique<Input>()),
      physics(std::make_unique<PhysicsScene>(*this)),
      pools(std::make_unique<PoolManager>(*this)) {}

Scene::~Scene() {
    // Tasks first: their frames may hold pointers into objects.
    tasks->Clear();
    pools.reset();
    while (!roots.empty()) DestroyImmediate(roots.back());
    ReleaseDestroyed();
    tasks->Clear();  // anything the last OnDestroy hooks started
    physics.reset();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject* object = objects.back().get();
    if (parent && !parent->IsDestroyed()) {
        object->parent = parent;
        parent->children.push_back(object);
        object->activeInHierarchy = parent->activeInHierarchy;
    } else {
        roots.push_back(object);
    }
    return object;
}

void Scene::Register(Component* component) {
    components.push_back(component);
    if (batchDepth > 0) batched.push_back(component);
    else Activate(component);
}

void Scene::Activate(Component* c) {
    if (c->IsRetired() || c->awoken) return;
    // Awake waits for the first activation, as an object switched off in a template is not
    // awake until someone switches it on.
    if (!c->owner->ActiveInHierarchy()) return;
    c->awoken = true;
    c->Awake();
    UpdateLiveness(c);
}

void Scene::UpdateLiveness(Component* c) {
    if (c->IsRetired()) return;
    if (!c->awoken) {
        if (batchDepth == 0 && c->owner->ActiveInHierarchy()) Activate(c);
        return;
    }
    const bool shouldLive = c->enabled && c->owner->ActiveInHierarchy();
    if (shouldLive == c->live) return;
    c->live = shouldLive;
    if (shouldLive) c->OnEnable();
    else c->OnDisable();
}

void Scene::BeginBatch() { ++batchDepth; }

void Scene::EndBatch() {
    if (batchDepth == 0 || --batchDepth > 0) return;
    std::vector<Component*> due;
    due.swap(batched);
    for (Component* c : due) Activate(c);
}

void Scene::MarkDestroyed(GameObject* object) {
    if (object->IsDestroyed()) return;
    for (GameObject* child : object->children) MarkDestroyed(child);
    for (const auto& c : object->components) {
        if (c->IsRetired()) continue;
        if (c->live) {
            c->live = false;
            c->OnDisable();
        }
        if (c->awoken) c->OnDestroy();
        tasks->StopAllOf(c.get());
        c->Retire();
    }
    tasks->StopAllOf(object);
    object->Retire();
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    if (delaySeconds > 0.0f) {
        ObjectHandle handle(object);
        tasks->Invoke(nullptr, delaySeconds, [this, handle] {
            if (GameObject* o = handle.Get()) Destroy(o);
        });
        return;
    }
    // Out of the tree at once, so searches and broadcasts no longer see it.
    if (object->parent) object->parent->RemoveChild(object);
    else roots.erase(std::remove(roots.begin(), roots.end(), object), roots.end());
    object->parent = nullptr;
    MarkDestroyed(object);
    pendingFree.push_back(object);
}

void Scene::Destroy(Component* component) {
    if (!component || component->IsRetired()) return;
    if (component->live) {
        component->live = false;
        component->OnDisable();
    }
    if (component->awoken) component->OnDestroy();
    tasks->StopAllOf(component);
    component->Retire();
    pendingFreeComponents.push_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object) return;
    Destroy(object);
    if (!iterating) ReleaseDestroyed();
}

void Scene::FreeObject(GameObject* object) {
    for (GameObject* child : object->children) FreeObject(child);
    object->children.clear();
    for (const auto& c : object->components) {
        auto it = std::find(components.begin(), components.end(), c.get());
        if (it != components.end()) *it = nullptr;
        batched.erase(std::remove(batched.begin(), batched.end(), c.get()), batched.end());
    }
}

void Scene::ReleaseDestroyed() {
    if (pendingFree.empty() && pendingFreeComponents.empty()) return;
    std::vector<GameObject*> dying;
    dying.swap(pendingFree);
    std::vector<Component*> dyingComponents;
    dyingComponents.swap(pendingFreeComponents);

    for (Component* c : dyingComponents) {
        auto it = std::find(components.begin(), components.end(), c);
        if (it != components.end()) *it = nullptr;
        auto& list = c->owner->components;
        list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    // Collect the whole subtrees, then free their memory in one pass.
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack(dying.begin(), dying.end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (GameObject* child : o->children) stack.push_back(child);
    }
    for (GameObject* o : dying) FreeObject(o);
    components.erase(std::remove(components.begin(), components.end(), nullptr), components.end());
    std::sort(all.begin(), all.end());
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](const std::unique_ptr<GameObject>& p) {
                                     return std::binary_search(all.begin(), all.end(), p.get());
                                 }),
                  objects.end());
}

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots) {
        if (root->name != first || !root->activeInHierarchy) continue;
        if (slash == std::string_view::npos) return root;
        if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    if (slash != std::string_view::npos) return nullptr;
    for (const auto& o : objects)
        if (!o->IsDestroyed() && o->activeInHierarchy && o->name == path) return o.get();
    return nullptr;
}

GameObject* Scene::FindAny(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (GameObject* root : roots) {
        if (root->name != first) continue;
        if (slash == std::string_view::npos) return root;
        if (GameObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    if (slash != std::string_view::npos) {
        // A path that starts below the top: find its first part anywhere.
        for (const auto& o : objects)
            if (!o->IsDestroyed() && o->name == first)
                if (GameObject* found = o->FindChild(path.substr(slash + 1))) return found;
        return nullptr;
    }
    for (const auto& o : objects)
        if (!o->IsDestroyed() && o->name == path) return o.get();
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects)
        if (!o->IsDestroyed() && o->activeInHierarchy && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& o : objects)
        if (!o->IsDestroyed() && o->activeInHierarchy && o->tag == tag) found.push_back(o.get());
    return found;
}

void Scene::RunStarts() {
    // Start may create components; they start on the next pass.
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->live && !c->started && !c->IsRetired()) {
            c->started = true;
            c->Start();
        }
    }
}

void Scene::FixedStep() {
    iterating = true;
    // What start-ups make starts before the step too: a step then sees the same scene whether
    // or not the frame that made those objects already ran one.
    for (size_t made = 0, pass = 0; made != components.size() && pass < 8; ++pass) {
        made = components.size();
        RunStarts();
    }
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->live && c->started && !c->IsRetired()) c->FixedUpdate();
    }
    iterating = false;
    physics->Step(time->FixedDeltaTime());
}

void Scene::UpdateStep() {
    iterating = true;
    RunStarts();
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->live && c->started && !c->IsRetired()) c->Update();
    }
    iterating = false;
}

void Scene::AnimateStep() {
    iterating = true;
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->live && c->started && !c->IsRetired()) c->Animate();
    }
    iterating = false;
}

void Scene::LateUpdateStep() {
    iterating = true;
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->live && c->started && !c->IsRetired()) c->LateUpdate();
    }
    iterating = false;
}

}  // namespace brv

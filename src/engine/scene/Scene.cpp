/*
 * Creates, wakes, runs and destroys scene objects and their components. A new component gets a
 * rising order number and wakes at once or when the batch ends, provided its owner is active;
 * SetLive then keeps it in a sorted list per hook, and the step methods walk those lists.
 * Destroying runs the last hooks and empties handles immediately, but the memory is only queued
 * until ReleaseDestroyed. Hooks may change the lists in mid-walk, which is why these use holes and
 * a version number.
 */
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
    // Everything goes first, then the memory in one pass: freeing root by root walks the
    // whole scene for each of them.
    while (!roots.empty()) Destroy(roots.back());
    ReleaseDestroyed();
    tasks->Clear();  // anything the last OnDestroy hooks started
    // Physics has to outlast the objects, as destroying a component whose owner has bodies calls
    // into it.
    physics.reset();
}

// A missing or destroyed parent makes the new object a root. Otherwise it copies the parent's
// active state, so components added under a switched-off parent do not wake yet.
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
    component->order = nextOrder++;
    components.push_back(component);
    if (batchDepth > 0) batched.push_back(component);
    else Activate(component);
}

void Scene::Activate(Component* c) {
    if (c->IsRetired() || c->awoken) return;
    // Awake waits for the first activation, as an object switched off in a template is not
    // awake until someone switches it on.
    if (!c->owner->ActiveInHierarchy()) return;
    // Set before the call, so an Awake that leads back here does not run twice. Awake may also
    // destroy the component, which UpdateLiveness checks first.
    c->awoken = true;
    c->Awake();
    UpdateLiveness(c);
}

// Compares the enabled flag and the owner's active state with the live flag, and calls OnEnable or
// OnDisable only on a change. A component not yet awake goes to Activate instead, except during a
// batch, where EndBatch does that.
void Scene::UpdateLiveness(Component* c) {
    if (c->IsRetired()) return;
    if (!c->awoken) {
        if (batchDepth == 0 && c->owner->ActiveInHierarchy()) Activate(c);
        return;
    }
    const bool shouldLive = c->enabled && c->owner->ActiveInHierarchy();
    if (shouldLive == c->live) return;
    SetLive(c, shouldLive);
    if (shouldLive) c->OnEnable();
    else c->OnDisable();
}

// Keeps entries sorted by order. With orders 3, 5 and 9, adding 12 appends, while adding 7 shifts
// 9 along and bumps the version. Appending or refilling a hole moves no other entry, so the
// version stays.
void Scene::HookList::Insert(Component* c) {
    // New components come last: the common case appends.
    if (entries.empty() || entries.back().order < c->order) {
        entries.push_back({c->order, c});
        return;
    }
    auto it = std::lower_bound(entries.begin(), entries.end(), c->order,
                               [](const Entry& e, uint64_t order) { return e.order < order; });
    if (it != entries.end() && it->order == c->order) {
        if (!it->component) {
            it->component = c;
            --holes;
        }
        return;
    }
    entries.insert(it, {c->order, c});
    ++version;
}

void Scene::HookList::Erase(Component* c) {
    auto it = std::lower_bound(entries.begin(), entries.end(), c->order,
                               [](const Entry& e, uint64_t order) { return e.order < order; });
    if (it == entries.end() || it->order != c->order || !it->component) return;
    it->component = nullptr;
    ++holes;
    // Both conditions must hold: among 100 entries 65 holes trigger a sweep, among 200 it takes
    // 101.
    if (holes > 64 && holes * 2 > entries.size()) Sweep([](const Component*) { return false; });
}

template <class Gone>
void Scene::HookList::Sweep(Gone&& gone) {
    std::erase_if(entries, [&](const Entry& e) { return !e.component || gone(e.component); });
    holes = 0;
    ++version;
}

// Keeps the live flag and the hook lists in step and leaves OnEnable and OnDisable to the caller.
// A component switched off before its Start leaves the start list and is listed again on its
// return; one already started is not.
void Scene::SetLive(Component* c, bool value) {
    c->live = value;
    static constexpr std::pair<HookSlot, uint8_t> kFrameHooks[] = {
        {FixedSlot, HookFixedUpdate}, {UpdateSlot, HookUpdate}, {AnimateSlot, HookAnimate}, {LateSlot, HookLateUpdate}};
    for (const auto& [slot, bit] : kFrameHooks) {
        if (!(c->hooks & bit)) continue;
        if (value) hookLists[slot].Insert(c);
        else hookLists[slot].Erase(c);
    }
    // A kind with no hooks at all never needs starting: nothing would tell.
    if (!value) hookLists[StartSlot].Erase(c);
    else if (c->hooks != 0 && !c->started) hookLists[StartSlot].Insert(c);
}

size_t Scene::HookListSize(ComponentHook hook) const {
    auto size = [this](HookSlot slot) { return hookLists[slot].entries.size() - hookLists[slot].holes; };
    switch (hook) {
        case HookStart: return size(StartSlot);
        case HookFixedUpdate: return size(FixedSlot);
        case HookUpdate: return size(UpdateSlot);
        case HookAnimate: return size(AnimateSlot);
        case HookLateUpdate: return size(LateSlot);
        default: return 0;
    }
}

// As a walk over every component in creation order would do: those made during the walk wait
// for the next one, and each is judged when its turn comes, so a hook that switches off, wakes
// or destroys another one later in the order is seen by it.
template <class Visit>
void Scene::Walk(HookSlot slot, Visit&& visit) {
    HookList& list = hookLists[slot];
    // The next component will get this number, so an entry at or above it was made during the
    // walk.
    const uint64_t limit = nextOrder;
    uint64_t seen = list.version;
    uint64_t last = 0;  // orders start at 1
    size_t i = 0;
    for (;;) {
        // Entries have shifted, so the place is found again from the last order visited. After
        // visiting 5 in 2, 5, 9 the index is 2; if 2 is then swept out, the search gives 1, which
        // is 9 again.
        if (list.version != seen) {
            seen = list.version;
            i = size_t(std::upper_bound(list.entries.begin(), list.entries.end(), last,
                                        [](uint64_t order, const HookList::Entry& e) { return order < e.order; }) -
                       list.entries.begin());
        }
        if (i >= list.entries.size()) break;
        // A copy, because the visit may grow the vector and move its storage.
        const HookList::Entry e = list.entries[i++];
        if (e.order >= limit) break;
        last = e.order;
        if (e.component) visit(e.component);
    }
}

void Scene::BeginBatch() { ++batchDepth; }

// Batches nest: only the outermost end wakes what was collected, and an end without a beginning
// does nothing.
void Scene::EndBatch() {
    if (batchDepth == 0 || --batchDepth > 0) return;
    std::vector<Component*> due;
    // Taken out first, so an Awake that opens its own batch fills a fresh list instead of the one
    // being looped over.
    due.swap(batched);
    for (Component* c : due) Activate(c);
}

// Works depth first, so children get their last hooks and retire before the parent. The children
// lists are left intact because ReleaseDestroyed finds the subtree through them.
void Scene::MarkDestroyed(GameObject* object) {
    if (object->IsDestroyed()) return;
    for (GameObject* child : object->children) MarkDestroyed(child);
    for (const auto& c : object->components) {
        if (c->IsRetired()) continue;
        if (c->live) {
            SetLive(c.get(), false);
            c->OnDisable();
        }
        // A component that never woke gets no OnDestroy. Retiring follows the hooks, so handles to
        // the component still resolve inside them.
        if (c->awoken) c->OnDestroy();
        tasks->StopAllOf(c.get());
        c->Retire();
        ++object->componentVersion;
    }
    tasks->StopAllOf(object);
    object->Retire();
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    if (delaySeconds > 0.0f) {
        // A handle, not the pointer, as the object may be freed before the delay ends; the task
        // then gets null and does nothing.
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

// The owner keeps the component's memory until ReleaseDestroyed, so a hook can destroy its own
// component and still return. Physics is told only if the owner has bodies.
void Scene::Destroy(Component* component) {
    if (!component || component->IsRetired()) return;
    if (component->live) {
        SetLive(component, false);
        component->OnDisable();
    }
    if (component->awoken) component->OnDestroy();
    tasks->StopAllOf(component);
    component->Retire();
    GameObject& owner = *component->owner;
    ++owner.componentVersion;
    if (!owner.bodies.empty()) physics->ComponentsChanged(owner);
    pendingFreeComponents.push_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object) return;
    Destroy(object);
    if (!iterating) ReleaseDestroyed();
}

void Scene::FreeObject(GameObject* object, std::vector<const Component*>& freed) {
    for (GameObject* child : object->children) FreeObject(child, freed);
    object->children.clear();
    for (const auto& c : object->components) freed.push_back(c.get());
}

// Single components go first, while their owners still exist to be asked for their lists; whole
// objects are deleted last.
void Scene::ReleaseDestroyed() {
    if (pendingFree.empty() && pendingFreeComponents.empty()) return;
    std::vector<GameObject*> dying;
    dying.swap(pendingFree);
    std::vector<Component*> dyingComponents;
    dyingComponents.swap(pendingFreeComponents);

    // Every component that goes leaves the scene's lists in one pass each.
    std::vector<const Component*> freed(dyingComponents.begin(), dyingComponents.end());
    for (Component* c : dyingComponents) {
        auto& list = c->owner->components;
        list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    // Collect the whole subtrees, then free their memory in one pass.
    std::vector<GameObject*> all;
    // Must run before FreeObject, which clears the children lists followed here.
    std::vector<GameObject*> stack(dying.begin(), dying.end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (GameObject* child : o->children) stack.push_back(child);
    }
    for (GameObject* o : dying) FreeObject(o, freed);
    // Sorting makes each membership test a binary search. Some of these components are already
    // deleted, so their addresses are compared but not followed.
    std::sort(freed.begin(), freed.end());
    auto goes = [&freed](const Component* c) { return !c || std::binary_search(freed.begin(), freed.end(), c); };
    components.erase(std::remove_if(components.begin(), components.end(), goes), components.end());
    batched.erase(std::remove_if(batched.begin(), batched.end(), goes), batched.end());
    std::sort(all.begin(), all.end());
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [&](const std::unique_ptr<GameObject>& p) {
                                     return std::binary_search(all.begin(), all.end(), p.get());
                                 }),
                  objects.end());
}

// Splits at the first slash: Root/Child/Grandchild looks for an active root named Root and passes
// Child/Grandchild to its FindChild. Roots sharing the name are tried in turn. A plain name is
// matched against the roots first, then against all objects in creation order.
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
    HookList& pending = hookLists[StartSlot];
    if (pending.entries.empty()) return;
    // Start may create components; they start on the next pass.
    Walk(StartSlot, [](Component* c) {
        if (c->live && !c->started && !c->IsRetired()) {
            // Set first, so a Start that switches its component off and on again does not get it
            // listed for another start.
            c->started = true;
            c->Start();
        }
    });
    pending.Sweep([](const Component* c) { return c->started; });
}

bool Scene::EarlierThan(const Component* c, uint64_t order) { return c->order < order; }

bool Scene::Running(const Component* c) { return c->live && c->started && !c->IsRetired(); }

void Scene::FixedStep() {
    iterating = true;
    // What start-ups make starts before the step too: a step then sees the same scene whether
    // or not the frame that made those objects already ran one.
    for (size_t made = 0, pass = 0; made != components.size() && pass < 8; ++pass) {
        // Passes repeat while the last one added components. If 10 components make 2 more, the
        // passes begin at 10 and 12 and then stop; the limit of 8 ends a chain that keeps
        // creating.
        made = components.size();
        RunStarts();
    }
    Walk(FixedSlot, [](Component* c) {
        if (Running(c)) c->FixedUpdate();
    });
    iterating = false;
    physics->Step(time->FixedDeltaTime());
}

void Scene::UpdateStep() {
    iterating = true;
    RunStarts();
    Walk(UpdateSlot, [](Component* c) {
        if (Running(c)) c->Update();
    });
    iterating = false;
}

// No starts run here or in LateUpdateStep, so a component made during Update gets neither hook
// until a later RunStarts has started it.
void Scene::AnimateStep() {
    iterating = true;
    Walk(AnimateSlot, [](Component* c) {
        if (Running(c)) c->Animate();
    });
    iterating = false;
}

void Scene::LateUpdateStep() {
    iterating = true;
    Walk(LateSlot, [](Component* c) {
        if (Running(c)) c->LateUpdate();
    });
    iterating = false;
}

}  // namespace brv

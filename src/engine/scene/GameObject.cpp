/*
 * Keeps the scene tree consistent: parent and child links, the cached active state and the
 * attached components all change here, and the scene and physics are told of it. Switching an
 * object or moving it to another parent ends in RefreshActiveInHierarchy, which walks down the
 * subtree and has the scene update the components of objects whose state flipped. Lookups by name
 * skip destroyed objects, and messages reach only objects active in the hierarchy.
 */
#include "engine/scene/GameObject.h"

#include "engine/physics/PhysicsScene.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace brv {

Transform& Component::GetTransform() const { return owner->transform; }
Scene& Component::GetScene() const { return owner->GetScene(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Before the component is awoken only the flag changes; the scene is not asked to update it.
    if (owner && awoken) owner->GetScene().UpdateLiveness(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner && owner->ActiveInHierarchy() && !IsRetired();
}

GameObject::GameObject(Scene& scene, std::string name) : transform(*this), scene(scene), name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int value) {
    if (layer == value) return;
    layer = value;
    if (!bodies.empty()) scene.Physics().Moved(*this);
}

void GameObject::SetLayerRecursively(int value) {
    SetLayer(value);
    for (GameObject* child : children) child->SetLayerRecursively(value);
}

void GameObject::Attach(std::unique_ptr<Component> component, uint8_t hooks) {
    component->owner = this;
    component->hooks = hooks;
    Component* raw = component.get();
    components.push_back(std::move(component));
    ++componentVersion;
    if (!bodies.empty()) scene.Physics().ComponentsChanged(*this);
    // Registering comes last, so the scene receives a component that already has its owner and
    // hook mask and is in the list.
    scene.Register(raw);
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached state, so a parent must be refreshed before its children. An
    // object with activeSelf true under an inactive parent gets false here and keeps its own
    // switch for when the parent returns.
    const bool now = activeSelf && (!parent || parent->activeInHierarchy) && !IsDestroyed();
    if (now != activeInHierarchy) {
        activeInHierarchy = now;
        for (const auto& c : components) scene.UpdateLiveness(c.get());
    }
    for (GameObject* child : children) child->RefreshActiveInHierarchy();
}

void GameObject::RemoveChild(GameObject* child) {
    children.erase(std::remove(children.begin(), children.end(), child), children.end());
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a loop
    // The world placement has to be read before the links change, because afterwards it would be
    // worked out against the new parent.
    const glm::vec3 worldPosition = transform.Position();
    const glm::quat worldRotation = transform.Rotation();
    const glm::vec3 worldScale = transform.LossyScale();

    if (parent) parent->RemoveChild(this);
    else scene.roots.erase(std::remove(scene.roots.begin(), scene.roots.end(), this), scene.roots.end());
    parent = newParent;
    if (parent) parent->children.push_back(this);
    else scene.roots.push_back(this);
    transform.ForceDirty();

    if (worldPositionStays) {
        transform.SetPosition(worldPosition);
        transform.SetRotation(worldRotation);
        const glm::vec3 parentScale = parent ? parent->transform.LossyScale() : glm::vec3(1.0f);
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5. The floor of
        // 1e-6 prevents division by zero when a parent axis is flattened.
        transform.SetLocalScale(worldScale / glm::max(parentScale, glm::vec3(1e-6f)));
    }
    // The new parent may differ in active state from the old one.
    RefreshActiveInHierarchy();
}

// Takes one path part per pass: "a/b" finds child "a", drops "a/", then looks for "b" among that
// child's children. Siblings sharing a name resolve to the first, with no return to try the
// others.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* child : at->children)
            if (!child->IsDestroyed() && child->name == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves this object and yields null.
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

GameObject* GameObject::FindDescendant(std::string_view wanted) const {
    for (GameObject* child : children) {
        if (child->IsDestroyed()) continue;
        if (child->name == wanted) return child;
        // A child's whole subtree is searched before its next sibling, so a deep match can win
        // over a shallower one further along.
        if (GameObject* found = child->FindDescendant(wanted)) return found;
    }
    return nullptr;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    // Starting at this object makes it count as its own child, which is how SetParent also refuses
    // to parent an object to itself.
    for (const GameObject* o = this; o; o = o->parent)
        if (o == ancestor) return true;
    return false;
}

void GameObject::SendMessage(std::string_view message, const MessageArg& arg) {
    if (!activeInHierarchy) return;
    // Index loop: a receiver may add components while it handles the message.
    for (size_t i = 0; i < components.size(); ++i) {
        // Growing the list moves the owning pointers, not the components, so this raw pointer
        // survives an addition during the call.
        Component* c = components[i].get();
        if (!c->IsRetired()) c->OnMessage(message, arg);
    }
}

void GameObject::BroadcastMessage(std::string_view message, const MessageArg& arg) {
    if (IsDestroyed() || !activeInHierarchy) return;
    SendMessage(message, arg);
    // Copy: a receiver may reparent or destroy children.
    const std::vector<GameObject*> snapshot = children;
    // A child destroyed by an earlier receiver reads as null below and is skipped, while one added
    // meanwhile is not visited.
    std::vector<ObjectHandle> handles(snapshot.begin(), snapshot.end());
    for (const ObjectHandle& h : handles)
        if (GameObject* child = h.Get()) child->BroadcastMessage(message, arg);
}

}  // namespace brv

#pragma once
// A broadcast event with listeners owned by components. A dispatch calls the listeners
// registered at that moment, in registration order, and skips any that went away
// (unregistered, switched off, despawned or destroyed) during it; listeners added during a
// dispatch wait for the next one.
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace brv {

template <class... Args>
class GameEvent {
public:
    using ListenerId = uint64_t;

    ListenerId Add(Component* owner, std::function<void(Args...)> callback) {
        const ListenerId id = nextId++;
        listeners.push_back({id, owner, std::move(callback)});
        return id;
    }
    void Remove(ListenerId id) {
        for (Listener& l : listeners)
            if (l.id == id) l.removed = true;
        if (dispatching == 0) Compact();
    }
    void Dispatch(Args... args) {
        ++dispatching;
        // Only those registered now; later ones wait for the next dispatch.
        const size_t count = listeners.size();
        std::vector<ListenerId> ids;
        ids.reserve(count);
        for (size_t i = 0; i < count; ++i) ids.push_back(listeners[i].id);
        for (ListenerId id : ids) {
            Listener* l = Find(id);
            if (!l || l->removed || !l->owner || !l->owner->IsActiveAndEnabled()) continue;
            // Copy: the callback may add listeners (and so move the list).
            std::function<void(Args...)> callback = l->callback;
            callback(args...);
        }
        if (--dispatching == 0) Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (const Listener& l : listeners)
            if (!l.removed && l.owner) ++n;
        return n;
    }
    void Clear() { listeners.clear(); }

private:
    struct Listener {
        ListenerId id;
        Handle<Component> owner;
        std::function<void(Args...)> callback;
        bool removed = false;
    };
    Listener* Find(ListenerId id) {
        for (Listener& l : listeners)
            if (l.id == id) return &l;
        return nullptr;
    }
    void Compact() {
        std::erase_if(listeners, [](const Listener& l) { return l.removed || !l.owner; });
    }
    std::vector<Listener> listeners;
    ListenerId nextId = 1;
    int dispatching = 0;
};

// A component's registration with one event, held while the component is switched on
// (Enable from OnEnable, Disable from OnDisable).
template <class... Args>
class EventSubscription {
public:
    void Enable(GameEvent<Args...>& e, Component* owner, std::function<void(Args...)> callback) {
        Disable();
        event = &e;
        id = e.Add(owner, std::move(callback));
    }
    void Disable() {
        if (event) event->Remove(id);
        event = nullptr;
    }
    ~EventSubscription() { Disable(); }

private:
    GameEvent<Args...>* event = nullptr;
    uint64_t id = 0;
};

}  // namespace brv

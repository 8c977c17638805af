#pragma once
// Generation-checked references to things that can die while others still point at them.
// Every scene object and component takes a slot in one table; destroying it bumps the slot's
// generation, so every handle to it reads empty from then on, even after the slot is reused.
#include <cstddef>
#include <cstdint>

namespace brv {

class Entity;

namespace EntityTable {
// Returns the slot and its generation for a new entity.
void Register(Entity* entity, uint32_t& index, uint32_t& generation);
void Unregister(uint32_t index);
Entity* Lookup(uint32_t index, uint32_t generation);
uint32_t LiveCount();
}  // namespace EntityTable

class Entity {
public:
    Entity() { EntityTable::Register(this, slotIndex, slotGeneration); }
    virtual ~Entity() { Retire(); }
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    uint32_t SlotIndex() const { return slotIndex; }
    uint32_t SlotGeneration() const { return slotGeneration; }
    // Handles read empty from now on; the memory stays until the owner frees it.
    void Retire() {
        if (!retired) {
            EntityTable::Unregister(slotIndex);
            retired = true;
        }
    }
    bool IsRetired() const { return retired; }

private:
    uint32_t slotIndex = 0;
    uint32_t slotGeneration = 0;
    bool retired = false;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) {  // NOLINT: implicit on purpose, handles are taken from pointers everywhere
        if (object && !object->IsRetired()) {
            index = object->SlotIndex();
            generation = object->SlotGeneration();
        }
    }
    T* Get() const {
        if (generation == 0) return nullptr;
        return static_cast<T*>(EntityTable::Lookup(index, generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& other) const { return index == other.index && generation == other.generation; }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { index = generation = 0; }
    // Two handles made from the same object compare equal even after it died.
    bool SameAs(const Handle& other) const { return *this == other; }

private:
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never a live generation
};

}  // namespace brv

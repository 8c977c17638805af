/*
 * Maps index and generation pairs to entities through one shared table. Registering hands out a
 * freed slot or a new one, unregistering empties it and raises its generation, and a lookup yields
 * the entity only while the generation still matches.
 */
#include "engine/scene/Handle.h"

#include <vector>

namespace brv {
namespace {
struct Slot {
    Entity* entity = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> freeList;
    uint32_t live = 0;
};
Table& TheTable() {
    static Table table;
    return table;
}
}  // namespace

void EntityTable::Register(Entity* entity, uint32_t& index, uint32_t& generation) {
    Table& t = TheTable();
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = uint32_t(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].entity = entity;
    generation = t.slots[index].generation;
    ++t.live;
}

void EntityTable::Unregister(uint32_t index) {
    Table& t = TheTable();
    if (index == 0 || index >= t.slots.size() || !t.slots[index].entity) return;
    Slot& slot = t.slots[index];
    slot.entity = nullptr;
    // A slot first used at generation 1 is reused at 2, so older handles fail. Wrapping skips 0,
    // which marks an empty handle.
    if (++slot.generation == 0) slot.generation = 1;
    t.freeList.push_back(index);
    --t.live;
}

Entity* EntityTable::Lookup(uint32_t index, uint32_t generation) {
    Table& t = TheTable();
    if (index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[index];
    return slot.generation == generation ? slot.entity : nullptr;
}

uint32_t EntityTable::LiveCount() { return TheTable().live; }

}  // namespace brv

#pragma once
// A chest at the end of a trail or in a treasure room: loot worth what the store's chest
// upgrade says, read again each time it is taken from the pool.
#include "treasure/Loot.h"

namespace brv {

class TreasureChest : public Loot {
public:
    void OnSpawned() override;
};

}  // namespace brv

#pragma once
// A volume that starts the machinery beside it: the first thing to enter sends the start
// signal down its parent's hierarchy; later entries are ignored until the tile is spawned again.
#include "engine/scene/Component.h"

namespace brv {

class TrapTrigger : public Component {
public:
    bool disabled = false;

    void OnSpawned() override { disabled = false; }
    void OnTriggerEnter(Collider& other) override;
    // What an entry does.
    void Fire();
};

// The wall press's start volume; it works as any trap trigger.
class WallPressTrigger : public TrapTrigger {};

}  // namespace brv

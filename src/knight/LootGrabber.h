#pragma once
// On the knight: collects the loot of the current tile's treasure trail that comes close
// enough to the knight's stage (much further during mana madness).
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <vector>

namespace brv {

class Loot;
class TreasureTrail;

class LootGrabber : public Component {
public:
    static constexpr float Dist = 2.7777f;          // squared, about 1.67 units
    static constexpr float ManaMadDist = 24.9993f;  // squared, about 5 units

    ObjectHandle charTransform;
    float d = Dist;
    Handle<TreasureTrail> currentTrail;

    void Start() override;
    void FixedUpdate() override;

private:
    std::vector<Handle<Loot>> loots;
};

}  // namespace brv

#pragma once
// The living hazards: a rampage, mana madness, a sword, a shield or charged lightning smashes
// them, and they are the only destroyables a sword smashes and the only ones that pay loot for
// it. Every smash counts a critter killed.
#include "hazards/AbstractDestroyable.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace brv {

class AbstractCritter : public AbstractDestroyable {
public:
    int SwordScoreMultiplier = 1;
    bool isDead = false;

    // Taken from its pool: the store's sword values again, and alive.
    void OnSpawned() override;

    bool RespondsToRampage() const override { return true; }
    bool RespondsToShield() const override { return true; }
    bool RespondsToSword() const override { return true; }
    bool RespondsToLightning() const override { return true; }
    void RampageResponse() override;
    void ShieldResponse() override;
    void SwordResponse() override;
    void LightningResponse() override;
    // Struck by the knight's fireball.
    virtual void FireballResponse();
    void DestroyObjects() override;

protected:
    void ReadSwordValues();
    void CountKill() const;
    // The smash's pieces: an instance of DestructionEffect whose rigid bodies fly on with the
    // knight and burst from just behind it; gone after `lifetime` seconds. nullptr without an
    // effect.
    GameObject* ThrowDebris(glm::vec3 at, glm::quat rotation, float minStrength, float maxStrength, float radius,
                            float lifetime);
    bool HasDestructionEffect() const;
};

}  // namespace brv

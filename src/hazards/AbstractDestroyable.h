#pragma once
// Anything on a tile that the knight can smash and that kills the knight when it cannot: the
// base decides between the knight's powers when the knight runs into it (rampage or mana
// madness, sword, shield, charged lightning, nothing), pays for the smash and removes it.
#include "engine/scene/Component.h"
#include "engine/scene/GameEvent.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <vector>

namespace brv {

class Character;
class PathTile;

class AbstractDestroyable : public Component {
public:
    static constexpr const char* MutualDestructionTag = "MutualDestruction";

    std::string DestructionEffect;  // template
    std::string DebrisEffect;       // template
    int LootValue = 0;
    int RampageLootValue = 0;
    int ScoreValue = 50;
    int ScoreMultiplier = 1;
    int ShieldScoreMultiplier = 1;
    std::vector<std::string> KnightPhrasesSword;
    std::vector<std::string> KnightPhrasesShield;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnEnable() override;
    void OnDisable() override;

    virtual bool RespondsToRampage() const { return false; }
    virtual bool RespondsToShield() const { return false; }
    virtual bool RespondsToSword() const { return false; }
    virtual bool RespondsToNoSword() const { return false; }
    virtual bool RespondsToLightning() const { return false; }
    virtual void RampageResponse();
    virtual void LightningResponse();
    virtual void ShieldResponse();
    virtual void SwordResponse();
    virtual void NoSwordResponse() {}
    virtual void ProcessDestructionEffects() {}
    virtual void DestroyObjects();

    // Listener of the knight's "collided": one reaction when the hit is this destroyable's.
    void Collided(GameObject* hitObject);
    void DestructionPhrase(const std::vector<std::string>& phrases);
    bool IsOwnHit(const GameObject* hitObject) const;
    void AddDestructionScoreFor(Character& knight) const;

protected:
    Character* Knight() const;
    void Handled() const;
    // The tile this destroyable stands on: the tile component at the root of its hierarchy.
    PathTile* OwnTile() const;

private:
    EventSubscription<GameObject*> collided;
};

}  // namespace brv

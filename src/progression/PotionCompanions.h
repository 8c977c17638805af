#pragma once
// What two potions bring into the run: orbiting fireballs that shoot at critters ahead, and a
// lightning charge in the knight's hand that smashes the next thing the sword or shield meets.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace brv {

class Character;

// Rides above the knight's model; one fireball per charge circles it.
class FireballPotion : public Component {
public:
    std::vector<std::string> Fireballs;  // children, one per charge: their particles and light
    std::string Projectile;              // template of the shot
    float Cooldown = 2.0f;               // seconds between shots
    float OrbitSpeed = 180.0f;           // degrees a second the ring turns (looks only)
    int charges = 3;
    float FireballTimer = 0.0f;
    float HasFired = 0.0f;  // 0 = ready; else seconds since the last shot
    ObjectHandle chosentarget;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    int FireballCount() const { return int(fireballs.size()); }
    float RechargeTime() const;
    // The critter it would shoot at now, or null.
    GameObject* FindTarget() const;
    void ShootFireball(GameObject* target);

private:
    Character* Knight() const;
    GameObject* Model() const;
    void ShowFireball(GameObject* fireball, bool shown);
    std::vector<ObjectHandle> fireballs;
};

class FireballProjectile : public Component {
public:
    float Life = 3.0f;
    float Radius = 0.35f;  // of its sweep
    std::string Explosion;  // template, shown where it strikes a critter
    ObjectHandle Target;
    glm::vec3 Velocity{0.0f};

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void FixedUpdate() override;

private:
    void Strike(GameObject* critter);
    bool spent = false;
};

class Thunderclap : public Component {
public:
    float ChargeTimer = 0.0f;
    bool activated = false;
    std::string Sparks;  // child shown while charged
    std::string RefreshEffect;  // shown when the charge is ready; the potion manager's when empty

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void FixedUpdate() override;

    float RechargeTime() const;
    void ActivateLightning();
    void DeactivateLightning();

private:
    void PlayParticles(bool play);
    GameObject* SparksObject() const;
};

// The charge's crackle: each pivot snaps to a new angle and texture many times a second.
class ThunderSparks : public Component {
public:
    std::vector<std::string> LightningTextures;
    std::vector<std::string> Pivots;  // children
    std::vector<float> ChangeCooldowns;
    float ChangeTime = 0.03f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Update() override;

private:
    std::vector<ObjectHandle> pivots;
};

}  // namespace brv

#pragma once
// The portcullis: a gate hanging over the corridor (PortcullisMove) and the volume in front of
// it (PortcullisTrigger). Whatever enters the volume first drops the gate, faster the closer it
// is, so the gate is about MoveDistance lower when a knight at full speed reaches it.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/glm.hpp>

namespace brv {

class PortcullisMove : public Component {
public:
    static constexpr float LowestLocalHeight = 3.0f;  // the fall ends here

    float velocity = 0.0f;
    float MoveTime = 3.0f;  // s
    float moveTimer = 0.0f;
    bool falling = false;
    glm::vec3 localStartPosition{0.0f, 8.0f, 0.0f};

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnSpawned() override;
    void FixedUpdate() override;

    void StartFall(float v) {
        velocity = v;
        falling = true;
    }
    // Moves the fall on by `dt` seconds.
    void Step(float dt);
};

class PortcullisTrigger : public Component {
public:
    static constexpr const char* GatePrefix = "trap_portcullis";
    // The smallest distance to the gate the drop speed is reckoned from.
    static constexpr float MinGateDistance = 0.5f;

    ObjectHandle PortcullisGate;
    float MoveDistance = 1.5f;
    bool disabled = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnSpawned() override { disabled = false; }
    void OnTriggerEnter(Collider& other) override;

    // What entering does: `position` and `forward` of whatever came in.
    void Enter(glm::vec3 position, glm::vec3 forward);
    // The gate's drop speed for something at `position` heading along `forward`.
    float DropSpeed(glm::vec3 position, glm::vec3 forward) const;
};

}  // namespace brv

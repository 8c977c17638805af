#pragma once
// The camera of a run: it waits at its start placement for a moment into the run, then turns
// smoothly towards the knight's focus point and moves after its follow point.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace brv {

class Character;

class GameCamera : public Component {
public:
    bool SeekFollowObject = true;
    ObjectHandle ObjectToFollow;
    ObjectHandle PointToFocus;
    float FollowSpeed = 20.0f;
    glm::vec3 CameraStartPosition{0.0f};
    glm::quat CameraStartRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float StartRunDelay = 2.0f;
    float LerpFactor = 0.075f;
    float LerpAccel = 0.01f;
    float SlerpFactor = 0.1f;
    Handle<Character> Char;
    int Mode = 0;
    float SmoothTimeY = 0.5f;
    float SmoothTimeP = 0.1f;
    // After a death the camera closes in on the body: this far back along the run and this high.
    float DeathViewDistance = 3.4f;
    float DeathViewHeight = 1.9f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Start() override;
    void FixedUpdate() override;

    void Reset();
    void ResetForSaveGame();
    float CurrentLerp() const { return CurrentLerpFactor; }
    float StartDelayLeft() const { return StartIn; }

private:
    glm::vec3 LookTarget(const Character& knight) const;
    glm::vec3 LaneOffset(const Character& knight) const;
    void DeathView(const Character& knight, float dt);
    glm::vec3 InterpolatedFocusPoint{0.0f};
    float CurrentLerpFactor = 0.0f;
    float yvel = 0.0f;
    glm::vec3 vel{0.0f};
    float StartIn = 0.0f;
    bool startCaptured = false;
    bool deathViewing = false;
    float deathViewFloor = 0.0f;
};

// The menu's camera class: it has no behaviour of its own.
class GUICamera : public Component {};

}  // namespace brv

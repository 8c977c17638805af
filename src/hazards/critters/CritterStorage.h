#pragma once
// What a critter keeps in the run snapshot, written and read by the tile that holds it.
// Positions and rotations are in world space, except the jelly cube's targetPos (local).
#include "core/GameEnums.h"
#include "hazards/critters/CritterState.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace brv {

struct GorkStorage {
    CritterState CurrentState = CritterState::None;
    int32_t currentPatrolPoint = 0;
    int32_t nextPatrolPoint = 0;
    float CurrentSpeed = 0.0f;
    bool PlayingPatrolAnimation = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool isDead = false;
};

struct JellyCubeStorage {
    glm::vec3 position{0.0f};
    bool isDead = false;
    float elapsedTime = 0.0f;
    Lane CurrentLane = Lane::Middle;
    Lane NewLane = Lane::Middle;
    float LaneChangeTimer = 0.0f;
    bool isChangingLanes = false;
    glm::vec3 targetPos{0.0f};
};

struct MimicStorage {
    bool hasChomped = false;
    bool isDead = false;
};

}  // namespace brv

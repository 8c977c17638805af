#pragma once
// What the autopilot knows of the chests that bite: where each one on the tiles ahead sits,
// its box, whether its jaws are open yet and how far along their bite they are. A mimic snaps
// open as the knight comes near, raising its box, and bites what stands upright in front of it
// a moment later; a sliding knight passes beneath. The forecast plays that out along each plan
// instead of taking the closed box for a wall that stays where it is.
#include "run/RouteAhead.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace brv {

class GameObject;

struct MimicView {
    GameObject* object = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};  // on the ground: where its jaws look
    glm::vec3 boxCentre{0.0f};            // its own frame, closed
    glm::vec3 boxHalf{0.5f};
    bool open = false;
    float biteIn = -1.0f;    // seconds until the jaws close; negative: no bite to come
    float biteDelay = 0.52f; // from snapping open to the bite

    glm::vec3 Local(glm::vec3 world) const { return glm::inverse(rotation) * (world - position); }
};

// The mimics alive on the route's tiles, as they stand now.
std::vector<MimicView> WatchMimics(const std::vector<RouteStep>& route);

}  // namespace brv

#pragma once
// Which point lights the renderer uploads for a frame, and which of those reach one draw.
// Fragment cost grows with each light in the loop, so far lights are left out per draw.
#include "engine/render/RenderFrame.h"

#include <glm/glm.hpp>
#include <vector>

namespace brv {

// At most `limit` lights that can affect what the camera sees, nearest reach first;
// lights with no intensity or range are dropped.
std::vector<PointLight> SelectFrameLights(const std::vector<PointLight>& lights, glm::vec3 cameraPosition,
                                          size_t limit);

// Indices into `lights` whose range touches the bounding sphere.
std::vector<int> LightsTouchingSphere(const std::vector<PointLight>& lights, glm::vec3 centre, float radius);

// How much a light gives the nearest point of the bounding sphere (0 when out of reach):
// its brightness times the shader's falloff there.
float LightStrengthOnSphere(const PointLight& light, glm::vec3 centre, float radius);

// The at most `limit` lights that give the sphere most, strongest first (ties by index),
// written to `chosen`; returns how many. A big object (a wall) is reached fully by several
// lights, so the ones nearer the `viewer` count for more: the part of it seen close up, which
// fills the screen, is what they light. Nothing is allocated: it runs once a draw.
int StrongestLightsOnSphere(const std::vector<PointLight>& lights, glm::vec3 centre, float radius, int limit,
                            int* chosen, glm::vec3 viewer);

}  // namespace brv

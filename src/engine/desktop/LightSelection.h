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

}  // namespace brv

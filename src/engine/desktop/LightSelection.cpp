/*
 * Narrows point lights in two steps: first to a limited set for the frame, then to the indices of
 * those that reach a given bounding sphere.
 */
#include "engine/desktop/LightSelection.h"

#include <algorithm>

namespace brv {

std::vector<PointLight> SelectFrameLights(const std::vector<PointLight>& lights, glm::vec3 cameraPosition,
                                          size_t limit) {
    std::vector<PointLight> kept;
    for (const PointLight& light : lights) {
        if (light.intensity > 0.0f && light.range > 0.0f && glm::dot(light.color, light.color) > 0.0f)
            kept.push_back(light);
    }
    if (kept.size() > limit) {
        // Distance to the edge of the light's range, negative when the camera is inside it. A
        // light 30 away with range 25 scores 5 and beats one 10 away with range 2, which scores 8.
        auto reach = [&](const PointLight& l) { return glm::distance(l.position, cameraPosition) - l.range; };
        std::stable_sort(kept.begin(), kept.end(),
                         [&](const PointLight& a, const PointLight& b) { return reach(a) < reach(b); });
        kept.resize(limit);
    }
    return kept;
}

std::vector<int> LightsTouchingSphere(const std::vector<PointLight>& lights, glm::vec3 centre, float radius) {
    std::vector<int> touching;
    for (size_t i = 0; i < lights.size(); ++i) {
        float reach = lights[i].range + radius;
        glm::vec3 d = lights[i].position - centre;
        // Comparing squares avoids a root. Exact contact does not count, as the shader's falloff
        // is already zero there.
        if (glm::dot(d, d) < reach * reach) touching.push_back(int(i));
    }
    return touching;
}

}  // namespace brv

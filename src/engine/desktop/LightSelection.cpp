/*
 * Narrows a scene's point lights down to those worth shading, first for a frame and then for a
 * bounding sphere. The functions keep no state. The sphere functions answer with indices into the
 * vector they were given, so these hold only while that vector keeps its order.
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
        // Distance to the edge of the light's range, negative inside it. A light 20 away with
        // range 15 scores 5 and beats one 8 away with range 2, which scores 6.
        auto reach = [&](const PointLight& l) { return glm::distance(l.position, cameraPosition) - l.range; };
        // Stable, so lights with equal scores keep their input order.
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
        // Strict, since a light whose range just meets the sphere contributes nothing there.
        if (glm::dot(d, d) < reach * reach) touching.push_back(int(i));
    }
    return touching;
}

float LightStrengthOnSphere(const PointLight& light, glm::vec3 centre, float radius) {
    if (light.range <= 0.0f) return 0.0f;
    // Measured to the nearest point of the sphere, and 0 inside it. With range 10, distance 8 and
    // radius 3 the gap is 5, leaving a quarter of the brightness.
    const float gap = std::max(0.0f, glm::distance(light.position, centre) - radius);
    const float falloff = std::max(0.0f, 1.0f - gap / light.range);
    const float brightness = light.intensity * std::max({light.color.r, light.color.g, light.color.b});
    return std::max(0.0f, brightness) * falloff * falloff;
}

// Fills `chosen` strongest first and returns how many entries are valid; it needs room for `limit`
// entries, at most 32.
int StrongestLightsOnSphere(const std::vector<PointLight>& lights, glm::vec3 centre, float radius, int limit,
                            int* chosen, glm::vec3 viewer) {
    if (limit <= 0) return 0;
    // Insertion into a short sorted list: `limit` is a handful.
    float strength[32];
    limit = std::min(limit, 32);
    int count = 0;
    for (size_t i = 0; i < lights.size(); ++i) {
        float s = LightStrengthOnSphere(lights[i], centre, radius);
        if (s <= 0.0f) continue;
        // Favours lights near the viewer: one whole range away counts half. The range cannot be
        // zero here, as such lights had strength 0.
        s /= 1.0f + glm::distance(lights[i].position, viewer) / lights[i].range;
        int at = count;
        while (at > 0 && strength[at - 1] < s) --at;
        if (at >= limit) continue;
        // Shifts weaker entries down one place; in a full list the last one drops out.
        for (int k = std::min(count, limit - 1); k > at; --k) {
            strength[k] = strength[k - 1];
            chosen[k] = chosen[k - 1];
        }
        strength[at] = s;
        chosen[at] = int(i);
        count = std::min(count + 1, limit);
    }
    return count;
}

}  // namespace brv

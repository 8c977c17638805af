#include "engine/desktop/DrawPlan.h"

#include "engine/desktop/CameraMatrices.h"
#include "engine/desktop/Frustum.h"
#include "engine/desktop/GlMeshSet.h"
#include "engine/desktop/LightSelection.h"

#include <algorithm>
#include <cmath>

namespace brv {

void DrawPlan::Build(const RenderFrame& frame, const CameraView& camera, float aspect, float sceneHeight,
                     int lightsPerDraw, const glm::mat4* lightViewProjection) {
    view = CameraViewMatrix(camera);
    viewProjection = CameraProjectionMatrix(camera, aspect) * view;
    const Frustum cameraFrustum(viewProjection);
    const Frustum lightFrustum(lightViewProjection ? *lightViewProjection : glm::mat4(1.0f));
    frameLights = SelectFrameLights(frame.pointLights, camera.position, shaders::maxPointLights);
    lightsPerDraw = std::clamp(lightsPerDraw, 0, shaders::maxLightsPerDraw);
    // A sphere of radius r at depth d spans r / d * pixelsPerUnitAtDepthOne pixels on each side.
    const float pixelsAtUnitDepth =
        0.5f * sceneHeight / std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);

    opaque.clear();
    blended.clear();
    casters.clear();
    for (const DrawItem& item : frame.items) {
        if (item.material.color.a <= 0.0f) continue;
        const glm::mat3 linear{item.model};
        const float scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
        PlannedDraw draw{&item, glm::vec3(item.model[3]), GlMeshSet::BoundingRadius(item.shape) * scale, 0.0f,
                         item.material.unlit, 0, {}};
        if (item.mesh) {
            draw.centre = glm::vec3(item.model * glm::vec4(item.mesh->centre, 1.0f));
            draw.radius = item.mesh->radius * scale;
        }
        const bool solid = item.material.color.a >= 0.999f;
        if (lightViewProjection && solid && item.castsShadow && lightFrustum.IntersectsSphere(draw.centre, draw.radius))
            casters.push_back(&item);
        // What lies outside the view is never sent: vertex work runs on one thread in software GL.
        if (!cameraFrustum.IntersectsSphere(draw.centre, draw.radius)) continue;
        draw.depth = (view * glm::vec4(draw.centre, 1.0f)).z;
        // Far specks (a coin down the corridor) cost a draw and show nothing.
        if (draw.depth > draw.radius && 2.0f * draw.radius * pixelsAtUnitDepth < kSmallestPixels * draw.depth) continue;
        if (!draw.unlit)
            draw.lightCount = StrongestLightsOnSphere(frameLights, draw.centre, draw.radius, lightsPerDraw,
                                                      draw.lights.data(), camera.position);
        (solid ? opaque : blended).push_back(draw);
    }
    std::sort(opaque.begin(), opaque.end(), [](const PlannedDraw& a, const PlannedDraw& b) { return a.depth < b.depth; });
    std::sort(blended.begin(), blended.end(),
              [](const PlannedDraw& a, const PlannedDraw& b) { return a.depth > b.depth; });
}

}  // namespace brv

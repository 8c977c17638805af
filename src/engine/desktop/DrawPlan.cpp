/*
 * Decides what a frame draws and in which order. Build makes one pass over the items, culls them
 * against the camera and the light, picks lights for those that remain, and sorts them into
 * opaque, blended and shadow-casting lists. GroupRepeats then gathers equal opaque draws into runs
 * that can go out as instances. The lists hold pointers into the frame's items, so the frame must
 * outlive the plan and its items must not move.
 */
#include "engine/desktop/DrawPlan.h"

#include "engine/desktop/CameraMatrices.h"
#include "engine/desktop/Frustum.h"
#include "engine/desktop/GlMeshSet.h"
#include "engine/desktop/LightSelection.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace brv {

void DrawPlan::Build(const RenderFrame& frame, const CameraView& camera, float aspect, float sceneHeight,
                     int lightsPerDraw, const glm::mat4* lightViewProjection) {
    view = CameraViewMatrix(camera);
    viewProjection = CameraProjectionMatrix(camera, aspect) * view;
    const Frustum cameraFrustum(viewProjection);
    // The identity is only a filler: without a light matrix this frustum is never asked.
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
        // The largest stretch of the three axes, so the sphere still covers an unevenly scaled
        // shape: scales of 1, 3 and 2 triple the radius.
        const float scale = std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
        PlannedDraw draw{&item, glm::vec3(item.model[3]), GlMeshSet::BoundingRadius(item.shape) * scale, 0.0f,
                         item.material.unlit, 0, {}};
        if (item.mesh) {
            draw.centre = glm::vec3(item.model * glm::vec4(item.mesh->centre, 1.0f));
            draw.radius = item.mesh->radius * scale;
        }
        const bool solid = item.material.color.a >= 0.999f;
        // Tested before the camera's cull, because an item outside the view can still throw a
        // shadow into it.
        if (lightViewProjection && solid && item.castsShadow && lightFrustum.IntersectsSphere(draw.centre, draw.radius))
            casters.push_back(&item);
        // What lies outside the view is never sent: vertex work runs on one thread in software GL.
        if (!cameraFrustum.IntersectsSphere(draw.centre, draw.radius)) continue;
        // Positive ahead of the camera. With a 90 degree field and a scene 720 high, one unit at
        // depth 1 is 360 pixels, so a radius of 0.5 at depth 10 spans 36 pixels across.
        draw.depth = (view * glm::vec4(draw.centre, 1.0f)).z;
        // Far specks (a coin down the corridor) cost a draw and show nothing.
        if (draw.depth > draw.radius && 2.0f * draw.radius * pixelsAtUnitDepth < kSmallestPixels * draw.depth) continue;
        if (!draw.unlit)
            draw.lightCount = StrongestLightsOnSphere(frameLights, draw.centre, draw.radius, lightsPerDraw,
                                                      draw.lights.data(), camera.position);
        (solid ? opaque : blended).push_back(draw);
    }
    // Nearest first lets the depth test reject hidden pixels early; blended draws need the
    // reverse, since each mixes with what already lies behind it.
    std::sort(opaque.begin(), opaque.end(), [](const PlannedDraw& a, const PlannedDraw& b) { return a.depth < b.depth; });
    std::sort(blended.begin(), blended.end(),
              [](const PlannedDraw& a, const PlannedDraw& b) { return a.depth > b.depth; });
    GroupRepeats();
}

namespace {

// A negative determinant means an odd number of flipped axes, which reverses the triangles'
// winding: scale (-1, 1, 1) is mirrored, (-1, -1, 1) is not.
bool Mirrored(const DrawItem& item) { return glm::determinant(glm::mat3(item.model)) < 0.0f; }

// Whether two draws can go out as instances of one: everything but where they stand.
bool SameInstance(const PlannedDraw& a, const PlannedDraw& b) {
    const DrawItem& x = *a.item;
    const DrawItem& y = *b.item;
    if (x.mesh || y.mesh || x.shape != y.shape || a.unlit != b.unlit || a.lightCount != b.lightCount) return false;
    // Compared place by place, so the same lights in another order count as different.
    for (int i = 0; i < a.lightCount; ++i)
        if (a.lights[size_t(i)] != b.lights[size_t(i)]) return false;
    const Material& m = x.material;
    const Material& n = y.material;
    return m.color == n.color && m.emissive == n.emissive && m.textureScale == n.textureScale &&
           m.textureOffset == n.textureOffset && m.texture == n.texture && m.look == n.look && Mirrored(x) == Mirrored(y);
}

// Leaves out mirroring and the texture's scale and offset. That is allowed because a shared key
// only proposes a match and SameInstance decides; a field added here must also be compared there,
// or equal draws would miss each other.
size_t InstanceKey(const PlannedDraw& d) {
    const DrawItem& x = *d.item;
    const Material& m = x.material;
    size_t h = std::hash<std::string>{}(m.texture);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    auto mixFloat = [&mix](float f) { mix(std::hash<float>{}(f)); };
    mix(size_t(x.shape));
    mix(size_t(d.lightCount) * 2 + (d.unlit ? 1 : 0));
    mix(size_t(m.look));
    for (int i = 0; i < d.lightCount; ++i) mix(size_t(d.lights[size_t(i)]));
    for (int i = 0; i < 4; ++i) mixFloat(m.color[i]);
    for (int i = 0; i < 3; ++i) mixFloat(m.emissive[i]);
    return h;
}

}  // namespace

// Draws A B A C B get runs 0 1 0 2 1 with lengths 2 2 1; the runs start at 0, 2 and 4, and the
// list becomes A A B B C.
void DrawPlan::GroupRepeats() {
    runOf.assign(opaque.size(), -1);
    runFirst.clear();
    opaqueRuns.clear();
    runsByKey.clear();
    for (size_t i = 0; i < opaque.size(); ++i) {
        const PlannedDraw& d = opaque[i];
        int run = -1;
        const size_t key = InstanceKey(d);
        if (!d.item->mesh) {
            auto [from, to] = runsByKey.equal_range(key);
            for (auto it = from; it != to && run < 0; ++it)
                if (SameInstance(opaque[size_t(runFirst[size_t(it->second)])], d)) run = it->second;
        }
        // A mesh always lands here and gets a run of its own, as it is never entered in runsByKey.
        if (run < 0) {
            run = int(runFirst.size());
            runFirst.push_back(int(i));
            opaqueRuns.push_back(0);
            if (!d.item->mesh) runsByKey.emplace(key, run);
        }
        runOf[i] = run;
        ++opaqueRuns[size_t(run)];
    }
    // Every run then has length 1 and the order already fits. An empty list leaves here too, so
    // start[0] below exists.
    if (runFirst.size() == opaque.size()) return;  // nothing repeats
    // Lay the runs out one after another, each member in its depth order.
    std::vector<int>& start = runFirst;  // no longer needed as it was: reused for where each run starts
    start[0] = 0;
    for (size_t r = 1; r < start.size(); ++r) start[r] = start[r - 1] + opaqueRuns[r - 1];
    grouped.resize(opaque.size());
    // Each placement moves its run's start on by one, so walking the list in order keeps near
    // members ahead of far ones.
    for (size_t i = 0; i < opaque.size(); ++i) grouped[size_t(start[size_t(runOf[i])]++)] = opaque[i];
    // Swapping instead of copying leaves the old storage in grouped for the next build.
    opaque.swap(grouped);
}

}  // namespace brv

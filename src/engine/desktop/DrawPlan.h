#pragma once
// Which draws a frame sends and in what order: culled to the view, opaque ones front to back
// so the depth test rejects hidden fragments early, see-through ones back to front, each with
// the point lights chosen for it. Plain CPU work (no GL), so it is measured on its own.
#include "engine/desktop/GlShaders.h"
#include "engine/render/RenderFrame.h"

#include <glm/glm.hpp>
#include <array>
#include <unordered_map>
#include <vector>

namespace brv {

struct PlannedDraw {
    const DrawItem* item;
    glm::vec3 centre;  // world bounding sphere
    float radius;
    float depth;       // of the centre, along the view
    bool unlit;
    int lightCount;
    std::array<int, shaders::maxLightsPerDraw> lights;  // into DrawPlan::frameLights
};

class DrawPlan {
public:
    // `sceneHeight`: pixels the scene is drawn at, to leave out what would cover less than
    // a pixel. `lightViewProjection`: the sun shadow map's, to gather its casters; null for none.
    void Build(const RenderFrame& frame, float aspect, float sceneHeight, int lightsPerDraw,
               const glm::mat4* lightViewProjection) {
        Build(frame, frame.camera, aspect, sceneHeight, lightsPerDraw, lightViewProjection);
    }
    // The same frame as another camera sees it (a view drawn into an image).
    void Build(const RenderFrame& frame, const CameraView& camera, float aspect, float sceneHeight,
               int lightsPerDraw, const glm::mat4* lightViewProjection);

    // Objects whose bounding sphere spans fewer pixels across than this are not drawn.
    static constexpr float kSmallestPixels = 1.0f;

    glm::mat4 view{1.0f}, viewProjection{1.0f};
    std::vector<PointLight> frameLights;
    // `opaque` comes in runs (`opaqueRuns` gives their lengths, in order): the draws of one run
    // share a shape, a material, their lights and their winding, so one instanced draw sends
    // them all. A run keeps its nearest member's place in the front-to-back order.
    std::vector<PlannedDraw> opaque, blended;
    std::vector<int> opaqueRuns;
    std::vector<const DrawItem*> casters;

private:
    void GroupRepeats();
    std::vector<int> runOf, runFirst;
    std::unordered_multimap<size_t, int> runsByKey;  // a hash of what SameInstance compares
    std::vector<PlannedDraw> grouped;
};

}  // namespace brv

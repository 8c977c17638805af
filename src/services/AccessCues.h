#pragma once
// The accessibility layer over hazards and pick-ups, switched by the player's options and
// leaving their own materials alone when off:
// - high contrast: hazards draw in hazard stripes of a hot orange, pick-ups in a bright glowing
//   cyan, so they stand out of any dungeon's palette (the original look comes back when off);
// - shape cues: a warning chevron (a downward wedge) floats over each hazard and a plus sign
//   over each pick-up, so neither is told apart by colour alone.
// Hazards and pick-ups sign themselves in while enabled; one AccessCues component in the scene
// keeps the look up to date after the frame's movement.
#include "engine/render/RenderFrame.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace brv {

class MeshRenderer;

class AccessCues : public Component {
public:
    enum class Kind { Hazard, Pickup };
    static inline AccessCues* SharedInstance = nullptr;

    static void SignIn(GameObject& object, Kind kind);
    static void SignOut(GameObject& object);

    static constexpr glm::vec4 kHazardColour{1.0f, 0.45f, 0.05f, 1.0f};
    static constexpr glm::vec4 kPickupColour{0.25f, 0.95f, 1.0f, 1.0f};
    static constexpr float kMarkerHeight = 1.8f;  // over the top of what it marks

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Markers shown now, for tests.
    size_t MarkersShown() const;

private:
    struct Tinted {
        Handle<MeshRenderer> renderer;
        Material original;
    };
    struct Entry {
        ObjectHandle object;
        Kind kind = Kind::Hazard;
        std::vector<Tinted> tinted;  // filled while high contrast is on
        ObjectHandle marker;
        glm::vec3 markerOffset{0.0f, kMarkerHeight, 0.0f};  // from the object, found when the marker comes
    };
    void Tint(Entry& e);
    static void Untint(Entry& e);
    GameObject* MakeMarker(Kind kind);
    void Release(Entry& e);
    void Reconcile();
    void Refresh(const struct AccessOptions& o);
    uint64_t seenChanges = ~uint64_t(0);
    bool lookChanged = true;  // something may still wear the layer
    void Place(GameObject& marker, const Entry& e);
    static glm::vec3 MarkerOffset(const GameObject& over);
    std::vector<Entry> entries;
    std::vector<ObjectHandle> spare[2];  // markers not in use, by kind
    Handle<Component> camera;
    int cameraSearchIn = 0;
};

}  // namespace brv

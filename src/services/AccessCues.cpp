/*
 * Keeps a list of signed-in hazards and pick-ups and dresses them according to the access options.
 * SignIn and SignOut change a file-wide list and raise a counter. LateUpdate compares that counter
 * with the last one it saw, lets Reconcile bring its own entries into line with the list, and then
 * has Refresh tint, untint and place markers. Each entry holds the original materials while its
 * object is tinted, so an entry must go through Release before it is dropped. Markers are pooled
 * by kind and reused.
 */
#include "services/AccessCues.h"

#include "engine/render/RenderComponents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "services/AccessOptions.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace brv {
namespace {
// The handle yields null once the object is gone, which is how stale sign-ins are recognised and
// swept out.
struct CueSignIn {
    ObjectHandle object;
    AccessCues::Kind kind;
};
// Who is out there; kept apart from the component so hazards that wake first are not missed.
std::vector<CueSignIn>& CueSignIns() {
    static std::vector<CueSignIn> all;
    return all;
}
// Raised on every sign-in and sign-out, so the component can tell by one comparison whether the
// list needs another look.
uint64_t cueSignInChanges = 0;

}  // namespace

// Signing in twice adds two records; Reconcile still makes one entry of them, and SignOut removes
// both.
void AccessCues::SignIn(GameObject& object, Kind kind) {
    auto& all = CueSignIns();
    std::erase_if(all, [](const CueSignIn& s) { return !s.object.Get(); });
    all.push_back({&object, kind});
    ++cueSignInChanges;
}

void AccessCues::SignOut(GameObject& object) {
    std::erase_if(CueSignIns(), [&](const CueSignIn& s) { return s.object.Get() == &object || !s.object.Get(); });
    ++cueSignInChanges;
}

void AccessCues::Awake() { SharedInstance = this; }

void AccessCues::OnDestroy() {
    // Clears the pointer only if it is still this one, so a newer instance that has taken over
    // keeps its place.
    if (SharedInstance == this) SharedInstance = nullptr;
}

// Markers are children of this component's object, which MarkersShown relies on when it counts.
GameObject* AccessCues::MakeMarker(Kind kind) {
    GameObject* marker = GetScene().CreateObject(kind == Kind::Hazard ? "HazardCue" : "PickupCue", &Object());
    auto part = [&](const char* name, MeshShape shape, glm::vec3 size, glm::vec3 rotation, glm::vec4 colour) {
        GameObject* o = GetScene().CreateObject(name, marker);
        auto* r = o->AddComponent<MeshRenderer>();
        r->shape = shape;
        r->size = size;
        r->rotation = rotation;
        r->castsShadow = false;
        r->material.color = colour;
        r->material.emissive = glm::vec3(colour) * 0.6f;
        // Unlit, so a dark corner of the dungeon does not dim the sign.
        r->material.unlit = true;
    };
    if (kind == Kind::Hazard) {
        // A chevron pointing down at the danger, dark edged so it reads on any floor.
        part("Edge", MeshShape::Wedge, {2.2f, 1.6f, 0.2f}, {0, 0, 180}, {0.05f, 0.05f, 0.05f, 1});
        part("Face", MeshShape::Wedge, {1.6f, 1.15f, 0.24f}, {0, 0, 180}, {1.0f, 0.85f, 0.1f, 1});
    } else {
        // A plus sign: good things are added.
        part("Across", MeshShape::Box, {1.3f, 0.36f, 0.36f}, {0, 0, 0}, {1, 1, 1, 1});
        part("Up", MeshShape::Box, {0.36f, 1.3f, 0.36f}, {0, 0, 0}, {1, 1, 1, 1});
    }
    return marker;
}

// Call only while e.tinted is empty: a second pass would store the tinted materials as the
// originals, and the true look would be lost.
void AccessCues::Tint(Entry& e) {
    GameObject* o = e.object.Get();
    if (!o) return;
    const glm::vec4 colour = e.kind == Kind::Hazard ? kHazardColour : kPickupColour;
    std::vector<MeshRenderer*> renderers;
    o->GetComponentsInChildren(renderers);
    for (MeshRenderer* r : renderers) {
        // The whole material is copied before any field changes, so Untint can put everything back
        // with one assignment.
        e.tinted.push_back({r, r->material});
        // The original alpha stays, so a see-through part remains see-through.
        r->material.color = glm::vec4(glm::vec3(colour), r->material.color.a);
        r->material.emissive = glm::vec3(colour) * (e.kind == Kind::Hazard ? 0.35f : 0.55f);
        // Hazards wear stripes, pick-ups stay plain: a pattern as well as a colour.
        r->material.texture = e.kind == Kind::Hazard ? "stripes" : "";
        r->material.textureScale = glm::vec2(2.0f);
        r->material.textureOffset = glm::vec2(0.0f);
    }
}

void AccessCues::Untint(Entry& e) {
    // Renderers destroyed in the meantime give null and are passed over. Clearing the list also
    // marks the entry as untinted for Refresh.
    for (Tinted& t : e.tinted)
        if (MeshRenderer* r = t.renderer.Get()) r->material = t.original;
    e.tinted.clear();
}

// Counts active direct children, so any other child given to this object would be counted as a
// marker too.
size_t AccessCues::MarkersShown() const {
    size_t n = 0;
    for (const GameObject* child : Object().Children())
        if (child->ActiveSelf()) ++n;
    return n;
}

// Puts the object's look back and returns its marker to the pool. Works for an entry whose object
// is already gone, since the marker belongs to this component.
void AccessCues::Release(Entry& e) {
    Untint(e);
    if (GameObject* m = e.marker.Get()) {
        m->SetActive(false);
        spare[e.kind == Kind::Hazard ? 0 : 1].push_back(m);
    }
    e.marker = nullptr;
}

// The offset is from the object's origin: the mean of the renderers' positions on the ground, and
// in height the highest top edge, capped at 2.2, plus kMarkerHeight. A part centred 0.5 above the
// origin with height 1 has its top at 1, so the marker sits at 2.8; a pillar reaching 5 is capped
// and gets 4.0.
glm::vec3 AccessCues::MarkerOffset(const GameObject& over) {
    // Over the middle of its visible parts (a trap's parts can sit well away from its origin).
    std::vector<MeshRenderer*> renderers;
    over.GetComponentsInChildren(renderers);
    const glm::vec3 origin = over.transform.Position();
    // With no renderers there is nothing to average, and dividing by their count would be a
    // division by zero.
    if (renderers.empty()) return {0.0f, kMarkerHeight, 0.0f};
    glm::vec3 sum(0.0f);
    float top = -1e9f;
    for (const MeshRenderer* r : renderers) {
        const glm::vec3 p = r->Object().transform.Position();
        sum += p;
        top = std::max(top, p.y + 0.5f * r->size.y * r->Object().transform.LossyScale().y);
    }
    const glm::vec3 centre = sum / float(renderers.size());
    return {centre.x - origin.x, std::min(top - origin.y, 2.2f) + kMarkerHeight, centre.z - origin.z};
}

// The offset is added in world axes, so the marker follows the object's movement but does not
// swing round when the object turns.
void AccessCues::Place(GameObject& marker, const Entry& e) {
    const GameObject* over = e.object.Get();
    if (!over) return;
    marker.transform.SetPosition(over->transform.Position() + e.markerOffset);
    // Square to the camera's line of sight, upright.
    if (const Component* cam = camera.Get()) {
        glm::vec3 toward = cam->GetTransform().Position() - marker.transform.Position();
        toward.y = 0.0f;
        // With the camera straight above there is no direction on the ground to turn to, so the
        // old rotation stays. Otherwise the yaw points the marker's +z at the camera: a camera
        // along +x gives atan2(1, 0), a quarter turn.
        if (glm::length(toward) > 0.001f)
            marker.transform.SetRotation(glm::quat(glm::vec3(0.0f, std::atan2(toward.x, toward.z), 0.0f)));
    }
}

void AccessCues::LateUpdate() {
    const AccessOptions& o = AccessOptions::Current();
    const bool layerOn = o.HighContrast || o.ShapeCues;
    // Nothing to do while the layer is off and everything wears its own look again.
    if (!layerOn && !lookChanged) return;
    // Stays true for one pass after both options go off. That last Refresh removes the tints and
    // markers; from then on the early return applies.
    lookChanged = layerOn;
    if (seenChanges != cueSignInChanges) Reconcile();
    Refresh(o);
}

// Brings entries into line with the sign-in list: first those that left, then those that are new.
// Only the second part adds entries, and it leaves them bare for Refresh to dress.
void AccessCues::Reconcile() {
    seenChanges = cueSignInChanges;
    const auto& all = CueSignIns();
    auto signedIn = [&](const GameObject* object) {
        return object && std::any_of(all.begin(), all.end(), [&](const CueSignIn& s) { return s.object.Get() == object; });
    };
    // Those gone or put away get their own look back.
    for (Entry& e : entries)
        if (!signedIn(e.object.Get())) Release(e);
    // Must follow the Release loop: erasing first would throw away the saved materials and the
    // marker handles.
    std::erase_if(entries, [&](const Entry& e) { return !signedIn(e.object.Get()); });
    for (const CueSignIn& s : all) {
        GameObject* object = s.object.Get();
        // Entries added earlier in this loop are checked as well, which is what turns a double
        // sign-in into one entry.
        if (!object || std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.object.Get() == object; }))
            continue;
        Entry e;
        e.object = object;
        e.kind = s.kind;
        entries.push_back(std::move(e));
    }
}

void AccessCues::Refresh(const AccessOptions& o) {
    // The counter starts at 0, so the first pass searches at once. While no camera is found, the
    // next search comes 60 passes later. A camera that is destroyed makes the handle null and
    // starts the search again.
    if (o.ShapeCues && !camera.Get() && --cameraSearchIn <= 0) {
        cameraSearchIn = 60;  // a search of every component: not every frame
        const CameraComponent* best = nullptr;
        // Cameras that draw into an image are left out; among the rest the greatest depth wins,
        // and the first found wins a tie.
        for (CameraComponent* c : GetScene().FindComponents<CameraComponent>())
            if (c->IsActiveAndEnabled() && !c->targetImage.Valid() && (!best || c->depth > best->depth)) best = c;
        camera = const_cast<CameraComponent*>(best);
    }
    for (Entry& e : entries) {
        GameObject* object = e.object.Get();
        if (!object) continue;  // gone this frame: the next sign-in change lets it go
        // Tinted or not is read from the saved list itself, so switching the option acts once
        // instead of every frame.
        if (o.HighContrast && e.tinted.empty()) Tint(e);
        else if (!o.HighContrast && !e.tinted.empty()) Untint(e);
        // A marker is not a child of what it marks, so it has to be hidden here when the object is
        // inactive.
        const bool wantMarker = o.ShapeCues && object->ActiveInHierarchy();
        GameObject* marker = e.marker.Get();
        if (wantMarker && !marker) {
            auto& pool = spare[e.kind == Kind::Hazard ? 0 : 1];
            // Pooled markers may have been destroyed, so dead handles are dropped until a live one
            // turns up.
            while (!pool.empty() && !marker) {
                marker = pool.back().Get();
                pool.pop_back();
            }
            if (!marker) marker = MakeMarker(e.kind);
            marker->SetActive(true);
            e.marker = marker;
            // Measured when the marker comes, not each frame, which spares a walk through the
            // renderers; parts that move later do not shift it.
            e.markerOffset = MarkerOffset(*object);
        } else if (!wantMarker && marker) {
            marker->SetActive(false);
            spare[e.kind == Kind::Hazard ? 0 : 1].push_back(marker);
            e.marker = nullptr;
            marker = nullptr;
        }
        if (marker) Place(*marker, e);
    }
}

}  // namespace brv

#pragma once
// An authored curve inside a template: node children in order, and the mapping, points spaced
// at least MappingPointIntervals apart along the Catmull-Rom curve through them (in the
// spline's local space). Loot trails lay their loot on the mapping; a gork walks its patrol
// loop from mapping point to mapping point.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace brv {

class Spline : public Component {
public:
    // Every spline that has become active (handles: a spline may die while listed).
    static std::vector<Handle<Spline>>& allSplines();
    static void RefreshSplineList(Scene& scene);

    std::string SplineNodePrefab;   // template of a node made while authoring
    std::vector<ObjectHandle> nodes;
    std::vector<glm::vec3> Mapping;
    bool Reversed = false;          // authored; nothing reads it
    float MappingPointIntervals = 2.0f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;

    void RemapSpline();
    void Reverse();
    glm::vec3 WorldSpacePositionForMapping(size_t mapIndex) const;
    std::vector<glm::vec3> AllWorldSpaceMapPoints() const;
    bool HasMapping() const { return !Mapping.empty(); }

    // Authoring.
    GameObject* CreateNode();
    GameObject* AddNode() { return AddNodeAfter(nullptr); }
    GameObject* AddNodeAfter(GameObject* anchor);
    GameObject* AddNodeBefore(GameObject* anchor);
    void RemoveNode(GameObject* node);
    // Destroys the object at once, one frame from now.
    void DestroyImmediateNextFrame(GameObject* object);

private:
    int IndexOf(const GameObject* node) const;
    void CollectNodesFromChildren();
    bool listed = false;
};

class SplineNode : public Component {
public:
    glm::vec4 color{1.0f};
    glm::vec3 LastPosition{0.0f};
    Handle<Spline> spline;  // set by the spline that lists it (the parent link is gone at destruction)

    void OnDestroy() override;
    void AddNodeAfter();
    // While authoring: a node that moved remaps its spline.
    void CheckMoved();
};

}  // namespace brv

/*
 * Turns a row of child nodes into Mapping, a list of spaced points in the spline's local space,
 * and hands these out in world space. Awake gathers the nodes and builds the mapping only when
 * none was authored; adding nodes, reversing them or moving one rebuilds it through RemapSpline.
 * Each node keeps a handle back to its spline, so that it can take itself off the list when
 * destroyed. A static list holds handles to the splines that have woken.
 */
#include "treasure/Spline.h"

#include "core/CatmullRom.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/TaskScheduler.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace brv {

namespace {
// Shared out over the whole curve, not per node pair, so a longer spline is sampled in coarser
// steps.
constexpr int kSamples = 256;
const glm::vec4 kFirstNodeColor{1.0f, 0.0f, 0.0f, 0.5f};
const glm::vec4 kNodeColor{0.0f, 0.0f, 1.0f, 0.5f};
}  // namespace

std::vector<Handle<Spline>>& Spline::allSplines() {
    static std::vector<Handle<Spline>> list;
    return list;
}

void Spline::RefreshSplineList(Scene& scene) {
    allSplines().clear();
    for (Spline* spline : scene.FindComponents<Spline>()) allSplines().push_back(spline);
}

bool Spline::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("SplineNodePrefab", SplineNodePrefab);
    r.Bool("Reversed", Reversed);
    r.Float("MappingPointIntervals", MappingPointIntervals);
    // At zero, RemapSpline would keep all 256 samples, the first of them a duplicate of the
    // starting point.
    r.Require(MappingPointIntervals > 0.0f, "MappingPointIntervals must be positive");
    r.Points("Mapping", Mapping);
    return r.Ok();
}

// Only direct children count, and their order is the order of the curve. Rebuilds the list from
// scratch, so calling it again adds no duplicates.
void Spline::CollectNodesFromChildren() {
    nodes.clear();
    for (GameObject* child : Object().Children())
        if (SplineNode* node = child->GetComponent<SplineNode>()) {
            node->spline = this;
            nodes.push_back(child);
        }
}

void Spline::Awake() {
    CollectNodesFromChildren();
    // A spline authored without its mapping gets one from its nodes.
    if (Mapping.empty()) RemapSpline();
    // Keeps a repeated Awake from listing the same spline twice.
    if (!listed) {
        allSplines().push_back(this);
        listed = true;
    }
}

void Spline::OnDestroy() {
    auto& list = allSplines();
    // Handles of splines that have already died are swept out in the same pass.
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Handle<Spline>& h) { return !h || h == this; }),
               list.end());
    nodes.clear();
}

// Needs two living nodes; with fewer, the old mapping stays as it was. Uses local positions, so
// the mapping remains valid when the spline is moved or turned.
void Spline::RemapSpline() {
    std::vector<glm::vec3> points;
    for (const ObjectHandle& node : nodes)
        if (GameObject* n = node.Get()) points.push_back(n->transform.LocalPosition());
    if (points.size() < 2) return;
    Mapping.clear();
    std::vector<glm::vec3> control;
    control.reserve(points.size() + 2);
    // The end points are doubled because a Catmull-Rom segment needs a neighbour on either side;
    // this lets the curve run from the first node to the last.
    control.push_back(points.front());
    control.insert(control.end(), points.begin(), points.end());
    control.push_back(points.back());
    Mapping.push_back(points.front());
    glm::vec3 last = points.front();
    for (int k = 0; k < kSamples; ++k) {
        const glm::vec3 p = CatmullRom(control, float(k) / float(kSamples));
        // Measured straight from the last point kept, not along the curve. With an interval of 2,
        // two nodes 1 apart yield just the first point. The samples stop at 255/256, so the last
        // node need not be a mapping point itself.
        if (glm::distance(last, p) >= MappingPointIntervals) {
            Mapping.push_back(p);
            last = p;
        }
    }
    for (size_t i = 0; i < nodes.size(); ++i)
        if (GameObject* n = nodes[i].Get())
            if (SplineNode* sn = n->GetComponent<SplineNode>()) {
                sn->color = i == 0 ? kFirstNodeColor : kNodeColor;
                sn->LastPosition = n->transform.Position();
            }
}

void Spline::Reverse() {
    std::reverse(nodes.begin(), nodes.end());
    RemapSpline();
}

glm::vec3 Spline::WorldSpacePositionForMapping(size_t mapIndex) const {
    // An index past the end gives the spline's own position instead of failing.
    if (mapIndex >= Mapping.size()) return GetTransform().Position();
    return GetTransform().TransformPoint(Mapping[mapIndex]);
}

std::vector<glm::vec3> Spline::AllWorldSpaceMapPoints() const {
    std::vector<glm::vec3> out;
    out.reserve(Mapping.size());
    for (const glm::vec3& p : Mapping) out.push_back(GetTransform().TransformPoint(p));
    return out;
}

int Spline::IndexOf(const GameObject* node) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].Get() == node) return int(i);
    return -1;
}

// Parents the node to the spline but doesn't put it in nodes; the callers choose its place. Falls
// back to a bare object when the template is absent or fails to instantiate.
GameObject* Spline::CreateNode() {
    GameObject* node = nullptr;
    if (TemplateLibrary* library = GetScene().Templates(); library && library->Has(SplineNodePrefab))
        node = library->Instantiate(GetScene(), SplineNodePrefab, &Object(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                    nullptr);
    if (!node) node = GetScene().CreateObject("SplineNode", &Object());
    SplineNode* sn = node->GetComponent<SplineNode>();
    if (!sn) sn = node->AddComponent<SplineNode>();
    sn->spline = this;
    return node;
}

GameObject* Spline::AddNodeAfter(GameObject* anchor) {
    GameObject* node = CreateNode();
    const int at = anchor ? IndexOf(anchor) : -1;
    // A null or unlisted anchor appends the node where CreateNode left it. Between two nodes it
    // takes the midpoint: 2 and 6 give 4.
    if (at < 0) {
        nodes.push_back(node);
    } else if (size_t(at) + 1 < nodes.size()) {
        const glm::vec3 a = nodes[size_t(at)]->transform.LocalPosition();
        const glm::vec3 b = nodes[size_t(at) + 1]->transform.LocalPosition();
        node->transform.SetLocalPosition(0.5f * (a + b));
        nodes.insert(nodes.begin() + at + 1, node);
    } else {
        // After the last node: where the node before it stands.
        if (at >= 1) node->transform.SetLocalPosition(nodes[size_t(at) - 1]->transform.LocalPosition());
        nodes.push_back(node);
    }
    RemapSpline();
    return node;
}

GameObject* Spline::AddNodeBefore(GameObject* anchor) {
    GameObject* node = CreateNode();
    // Here -2 marks a null anchor, which appends, while IndexOf's -1 for an unlisted one falls in
    // with index 0 and inserts at the front.
    const int at = anchor ? IndexOf(anchor) : -2;
    if (at == -2) {
        nodes.push_back(node);
    } else if (at <= 0) {
        // Before the first node: where the node after it stands.
        if (nodes.size() >= 2) node->transform.SetLocalPosition(nodes[1]->transform.LocalPosition());
        nodes.insert(nodes.begin(), node);
    } else {
        const glm::vec3 a = nodes[size_t(at)]->transform.LocalPosition();
        const glm::vec3 b = nodes[size_t(at) - 1]->transform.LocalPosition();
        node->transform.SetLocalPosition(0.5f * (a + b));
        nodes.insert(nodes.begin() + at, node);
    }
    RemapSpline();
    return node;
}

// Also drops dead handles. Mapping isn't rebuilt here and keeps its points until the next
// RemapSpline.
void Spline::RemoveNode(GameObject* node) {
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(), [node](const ObjectHandle& h) { return !h || h == node; }),
                nodes.end());
}

void Spline::DestroyImmediateNextFrame(GameObject* object) {
    // The task holds a handle rather than the pointer, so an object that dies before it runs is
    // skipped.
    ObjectHandle target = object;
    GetScene().Tasks().Invoke(&Object(), 0.0, [this, target] {
        if (GameObject* o = target.Get()) GetScene().Destroy(o);
    });
}

void SplineNode::OnDestroy() {
    if (Spline* owner = spline.Get()) owner->RemoveNode(&Object());
}

void SplineNode::AddNodeAfter() {
    if (GameObject* parent = Object().Parent())
        if (Spline* spline = parent->GetComponent<Spline>()) spline->AddNodeAfter(&Object());
}

// Compares world positions, so moving the parent counts as well. The remap then records the
// position of every living node, which spares the siblings a remap of their own.
void SplineNode::CheckMoved() {
    const glm::vec3 now = GetTransform().Position();
    if (glm::distance(now, LastPosition) < 0.00001f) return;
    LastPosition = now;
    if (GameObject* parent = Object().Parent())
        if (Spline* spline = parent->GetComponent<Spline>()) spline->RemapSpline();
}

}  // namespace brv

/*
 * Checks the Catmull-Rom curve and the splines that turn child nodes into a list of mapping
 * points. MakeSpline builds an object with its nodes and adds the Spline last, so Mapping is ready
 * as soon as it returns. The tests then remap, reverse, extend or destroy that spline and compare
 * nodes and Mapping with what they were. Spline::allSplines is shared by the whole program, so it
 * is refreshed for the scene at hand before it is counted.
 */
#include "core/CatmullRom.h"
#include "engine/scene/Scene.h"
#include "treasure/Spline.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace brv {
namespace {

// A spline object with nodes at the given local positions, awake.
Spline* MakeSpline(Scene& scene, const std::vector<glm::vec3>& at, glm::vec3 origin = glm::vec3(0.0f)) {
    GameObject* o = scene.CreateObject("PatrolSpline");
    o->transform.SetLocalPosition(origin);
    for (const glm::vec3& p : at) {
        GameObject* n = scene.CreateObject("Node", o);
        n->transform.SetLocalPosition(p);
        n->AddComponent<SplineNode>();
    }
    // Added after the nodes, because the spline gathers them and computes its mapping as it wakes;
    // added first, it would find none.
    return o->AddComponent<Spline>();
}

TEST(CatmullRom, PassesThroughTheInnerPointsAndNeedsFour) {
    // The curve runs only between the second point and the second to last, so the ends are doubled
    // to reach them. Five points leave two segments, which puts t = 0, 0.5 and 1 on pts[1], pts[2]
    // and pts[3].
    const std::vector<glm::vec3> pts = {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {20, 5, 0}, {20, 5, 0}};
    EXPECT_NEAR(glm::distance(CatmullRom(pts, 0.0f), pts[1]), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(CatmullRom(pts, 0.5f), pts[2]), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(CatmullRom(pts, 1.0f), pts[3]), 0.0f, 1e-5f);
    // With fewer than four points there is no segment to follow, and the result is the zero
    // vector.
    EXPECT_EQ(CatmullRom({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, 0.5f), glm::vec3(0.0f));
}

TEST(Spline, TwoNodesTenApartMapEveryTwoUnitsEndingBeforeTheSecond) {
    Scene scene;
    Spline* spline = MakeSpline(scene, {{0, 0, 0}, {10, 0, 0}});
    ASSERT_GE(spline->Mapping.size(), 2u);
    EXPECT_EQ(spline->Mapping.front(), glm::vec3(0.0f));
    // Each step is 2 units or slightly more, never less. Four steps from 0 therefore end between 8
    // and 8.8, and a fifth would reach the second node, which is left out.
    for (size_t i = 1; i < spline->Mapping.size(); ++i) {
        const float step = glm::distance(spline->Mapping[i - 1], spline->Mapping[i]);
        EXPECT_GE(step, 2.0f);
        EXPECT_LT(step, 2.2f) << "point " << i;
        EXPECT_NEAR(spline->Mapping[i].y, 0.0f, 1e-5f);
    }
    EXPECT_LT(spline->Mapping.back().x, 10.0f);
    EXPECT_GE(spline->Mapping.back().x, 8.0f);
}

TEST(Spline, OneNodeKeepsTheOldMappingAndReverseTwiceRestores) {
    Scene scene;
    Spline* lone = MakeSpline(scene, {{1, 0, 0}});
    // A made-up value that no node could produce, so it survives only if RemapSpline leaves the
    // mapping alone when there are too few nodes.
    lone->Mapping = {{5, 5, 5}};
    lone->RemapSpline();
    EXPECT_EQ(lone->Mapping, std::vector<glm::vec3>({{5, 5, 5}}));

    Spline* bent = MakeSpline(scene, {{0, 0, 0}, {4, 0, 6}, {-3, 0, 12}, {2, 0, 20}});
    // Both lists are copied, since Reverse changes the spline's own.
    const auto nodes = bent->nodes;
    const auto mapping = bent->Mapping;
    bent->Reverse();
    EXPECT_NE(bent->Mapping, mapping);
    // The last node's position comes first after reversing.
    EXPECT_EQ(bent->Mapping.front(), glm::vec3(2, 0, 20));
    bent->Reverse();
    EXPECT_EQ(bent->nodes, nodes);
    EXPECT_EQ(bent->Mapping, mapping);
}

TEST(Spline, MapsToWorldThroughItsObjectAndForgetsItselfWhenDestroyed) {
    Scene scene;
    Spline* spline = MakeSpline(scene, {{0, 0, 0}, {0, 0, 10}}, glm::vec3(100, 2, 0));
    // Mapping is kept in the spline's own frame: its first point is (0, 0, 0), and the object's
    // position moves it to (100, 2, 0).
    const auto world = spline->AllWorldSpaceMapPoints();
    ASSERT_EQ(world.size(), spline->Mapping.size());
    EXPECT_EQ(world[0], glm::vec3(100, 2, 0));
    EXPECT_EQ(spline->WorldSpacePositionForMapping(1), world[1]);
    Spline::RefreshSplineList(scene);
    EXPECT_EQ(Spline::allSplines().size(), 1u);
    // Destroying the object has to take the spline off the shared list, or the list would keep a
    // pointer to freed memory.
    scene.DestroyImmediate(&spline->Object());
    EXPECT_TRUE(Spline::allSplines().empty());
}

TEST(Spline, AuthoringInsertsHalfwayAndAtTheEnds) {
    Scene scene;
    Spline* spline = MakeSpline(scene, {{0, 0, 0}, {0, 0, 10}});
    // Held as objects rather than indices, because each insertion shifts the places in nodes.
    GameObject* first = spline->nodes[0].Get();
    GameObject* last = spline->nodes[1].Get();
    GameObject* mid = spline->AddNodeAfter(first);
    EXPECT_EQ(mid->transform.LocalPosition(), glm::vec3(0, 0, 5));
    EXPECT_EQ(spline->nodes[1].Get(), mid);
    // The node before last is by now mid at z = 5, not first at 0, so the tail lands at 5.
    GameObject* tail = spline->AddNodeAfter(last);  // after the last: at the old last's predecessor
    EXPECT_EQ(tail->transform.LocalPosition(), glm::vec3(0, 0, 5));
    EXPECT_EQ(spline->nodes.back().Get(), tail);
    GameObject* head = spline->AddNodeBefore(first);  // before the first: at the node after it
    EXPECT_EQ(spline->nodes.front().Get(), head);
    EXPECT_EQ(head->transform.LocalPosition(), glm::vec3(0, 0, 5));
    const size_t count = spline->nodes.size();
    // The list is head, first, mid, last, tail; destroying a node's object also removes its entry,
    // leaving four.
    scene.DestroyImmediate(tail);
    EXPECT_EQ(spline->nodes.size(), count - 1);
}

}  // namespace
}  // namespace brv

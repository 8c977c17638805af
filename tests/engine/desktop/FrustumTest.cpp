/*
 * Tests which spheres a frustum built from a matrix keeps, for a perspective camera and for an
 * orthographic box. A sphere is kept once part of it reaches inside, even if its centre is
 * outside.
 */
#include "engine/desktop/CameraMatrices.h"
#include "engine/desktop/Frustum.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace brv {
namespace {

TEST(FrustumTest, KeepsSpheresThatReachIntoTheView) {
    CameraView camera;
    camera.position = {0, 0, 0};
    camera.fieldOfView = 60.0f;
    camera.farClip = 100.0f;
    // With the view matrix included, the spheres can be given in world coordinates.
    const Frustum view(CameraProjectionMatrix(camera, 1.0f) * CameraViewMatrix(camera));
    struct Case {
        const char* what;
        glm::vec3 centre;
        float radius;
        bool kept;
    };
    // At depth 10 the half width is 10 * tan(30), about 5.77. The sphere at x = 6.2 is therefore
    // about 0.43 * cos(30) = 0.37 from the side plane, less than its radius of 0.5.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, 0.5f, true},
        {"behind", {0, 0, -10}, 0.5f, false},
        {"behind but big enough to reach past the camera", {0, 0, -2}, 3.0f, true},
        {"far off to the side", {30, 0, 10}, 1.0f, false},
        {"just over the side edge", {6.2f, 0, 10}, 0.5f, true},
        {"beyond the far clip", {0, 0, 120}, 5.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(view.IntersectsSphere(c.centre, c.radius), c.kept) << c.what;
}

TEST(FrustumTest, WorksForOrthographicBoxes) {
    // No view matrix here: glm's default looks along -z, so the box holds z from 0 to -20.
    const Frustum box(glm::ortho(-5.0f, 5.0f, -5.0f, 5.0f, 0.0f, 20.0f));
    EXPECT_TRUE(box.IntersectsSphere({4, 4, -10}, 0.1f));
    EXPECT_FALSE(box.IntersectsSphere({6, 0, -10}, 0.5f));
    EXPECT_TRUE(box.IntersectsSphere({6, 0, -10}, 1.5f));
    EXPECT_FALSE(box.IntersectsSphere({0, 0, 5}, 1.0f));
}

}  // namespace
}  // namespace brv

/*
 * Sends world points through the camera's view and projection matrices and checks where they land.
 * Inside the view, x, y and depth each lie between -1 and 1 after the divide by w. The signs of x
 * and y fix the handedness, and depths outside that range show where the clip planes cut.
 */
#include "engine/desktop/CameraMatrices.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace brv {
namespace {

glm::vec3 ToNdc(const CameraView& camera, glm::vec3 world, float aspect = 1.0f) {
    glm::vec4 clip = CameraProjectionMatrix(camera, aspect) * CameraViewMatrix(camera) * glm::vec4(world, 1.0f);
    return glm::vec3(clip) / clip.w;
}

// A positive yaw turns +z towards +x, so 90 degrees takes North to East and the camera's right
// from +x to -z, which is South.
glm::quat Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

TEST(CameraMatricesTest, ViewIsLeftHandedAlongTheCompass) {
    struct Case {
        const char* what;
        float yaw;
        glm::vec3 point;
        float expectedSignX;
    };
    const Case cases[] = {
        {"looking North, East is right", 0.0f, {1, 0, 5}, 1.0f},
        {"looking North, West is left", 0.0f, {-1, 0, 5}, -1.0f},
        {"looking East, South is right", 90.0f, {5, 0, -1}, 1.0f},
        {"looking East, North is left", 90.0f, {5, 0, 1}, -1.0f},
        {"looking South, West is right", 180.0f, {-1, 0, -5}, 1.0f},
    };
    for (const Case& c : cases) {
        CameraView camera;
        camera.position = {0, 0, 0};
        camera.rotation = Yaw(c.yaw);
        glm::vec3 ndc = ToNdc(camera, c.point);
        EXPECT_GT(ndc.x * c.expectedSignX, 0.1f) << c.what;
        EXPECT_GT(ndc.z, -1.0f) << c.what;
        EXPECT_LT(ndc.z, 1.0f) << c.what;
    }
}

TEST(CameraMatricesTest, FieldOfViewIsVerticalAndUpIsUp) {
    CameraView camera;
    camera.position = {0, 2, 0};
    camera.fieldOfView = 90.0f;
    // At 45 degrees above the axis the point sits on the top edge, whatever the aspect.
    glm::vec3 top = ToNdc(camera, {0, 2 + 10, 10}, 16.0f / 9.0f);
    // The point is 10 up and 10 ahead, so y is (10 / 10) / tan(45) = 1. Were the 90 degrees
    // horizontal, y would come out as 16 / 9.
    EXPECT_NEAR(top.y, 1.0f, 1e-4f);
    EXPECT_NEAR(top.x, 0.0f, 1e-4f);
    // Behind the far clip and in front of the near one.
    camera.farClip = 50.0f;
    EXPECT_GT(ToNdc(camera, {0, 2, 60}).z, 1.0f);
    EXPECT_LT(ToNdc(camera, {0, 2, 0.05f}).z, -1.0f);
}

}  // namespace
}  // namespace brv

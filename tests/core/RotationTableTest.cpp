#include "core/Rotation.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/animation/AnimTestRig.h"

namespace brv {
namespace {

struct TurnCase {
    glm::vec3 euler;
    glm::vec3 input;
    glm::vec3 expected;
};

// Hand-worked turns; the two-axis ones tell z-x-y from any other order.
TEST(EulerAngles, TurnsVectorsZThenXThenY) {
    const TurnCase cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw right: North becomes East
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch: North dips down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll: East goes up
        {{90, 90, 0}, {1, 0, 0}, {0, 0, -1}},  // x leaves +x alone, then y turns it South
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // z lifts +x to +y, then x tips it North
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // z lifts +x to +y, y leaves it
    };
    for (const TurnCase& c : cases) {
        const glm::vec3 got = QuatFromEuler(c.euler) * c.input;
        EXPECT_NEAR(glm::distance(got, c.expected), 0.0f, 1e-5f)
            << "euler (" << c.euler.x << "," << c.euler.y << "," << c.euler.z << ") gave (" << got.x << ","
            << got.y << "," << got.z << ")";
    }
}

TEST(EulerAngles, MatchesYTimesXTimesZMatrices) {
    const glm::vec3 euler(25.0f, -130.0f, 70.0f);
    const glm::mat4 ry = glm::rotate(glm::mat4(1.0f), glm::radians(euler.y), glm::vec3(0, 1, 0));
    const glm::mat4 rx = glm::rotate(glm::mat4(1.0f), glm::radians(euler.x), glm::vec3(1, 0, 0));
    const glm::mat4 rz = glm::rotate(glm::mat4(1.0f), glm::radians(euler.z), glm::vec3(0, 0, 1));
    const glm::mat3 expected(ry * rx * rz);
    const glm::mat3 got = glm::mat3_cast(QuatFromEuler(euler));
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_NEAR(got[c][r], expected[c][r], 1e-5f);
}

TEST(EulerAngles, EulerFromQuatGivesBackTheSameRotation) {
    const glm::vec3 cases[] = {
        {0, 0, 0},     {30, 0, 0},   {0, -170, 0}, {0, 0, 120},  {45, 60, -30},
        {-80, 170, 5}, {90, 30, 0},  {-90, 0, 40}, {89.9f, 10, 20}, {10, 179, -179},
    };
    for (const glm::vec3& euler : cases) {
        const glm::quat q = QuatFromEuler(euler);
        const glm::vec3 back = EulerFromQuat(q);
        EXPECT_TRUE(animtest::SameRotation(QuatFromEuler(back), q))
            << "from (" << euler.x << "," << euler.y << "," << euler.z << ") got (" << back.x << "," << back.y
            << "," << back.z << ")";
        EXPECT_TRUE(back.x <= 90.0f || back.x >= 270.0f) << back.x;  // angles come back in [0, 360)
    }
    // Inside the unambiguous range the angles themselves come back.
    const glm::vec3 plain = EulerFromQuat(QuatFromEuler({45, 60, -30}));
    EXPECT_NEAR(plain.x, 45.0f, 1e-3f);
    EXPECT_NEAR(plain.y, 60.0f, 1e-3f);
    EXPECT_NEAR(plain.z, 330.0f, 1e-3f);
}

}  // namespace
}  // namespace brv

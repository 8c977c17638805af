#pragma once
// The kinds of pick-up and the 27 points of a tile where one may lie: a 3 x 3 x 3 grid in the
// tile's own frame as if it faced North (x to the right of travel, y up, z ahead), about the
// tile's centre. Lanes at x = -3, 0, 3; heights 0.5 (floor), 2.5 (mid), 4 (high); along the
// tile z = -5 (near), 0 (mid), 5 (far).
#include "core/EnumNames.h"
#include "core/GameEnums.h"

#include <glm/glm.hpp>

namespace brv {

struct PickUp {
    using PickUpType = brv::PickUpType;
    enum class PickUpPosition : int32_t {
        None = 0,
        NearLeftFloor = 1, NearMiddleFloor = 2, NearRightFloor = 3,
        NearLeftMid = 4, NearMiddleMid = 5, NearRightMid = 6,
        NearLeftHigh = 7, NearMiddleHigh = 8, NearRightHigh = 9,
        MidLeftFloor = 10, MidMiddleFloor = 11, MidRightFloor = 12,
        MidLeftMid = 13, MidMiddleMid = 14, MidRightMid = 15,
        MidLeftHigh = 16, MidMiddleHigh = 17, MidRightHigh = 18,
        FarLeftFloor = 19, FarMiddleFloor = 20, FarRightFloor = 21,
        FarLeftMid = 22, FarMiddleMid = 23, FarRightMid = 24,
        FarLeftHigh = 25, FarMiddleHigh = 26, FarRightHigh = 27,
        PickUpPositionCount = 28
    };
    static constexpr int32_t FirstPosition = 1;
    static constexpr int32_t LastPosition = 27;

    // The offset of a grid point. Every point lies at least 0.5 above the floor, so the zero
    // vector stands for "no position" and is the answer outside 1..27.
    static glm::vec3 VectorPositionForPickUpPosition(int32_t position);
    static glm::vec3 VectorPositionForPickUpPosition(PickUpPosition p) {
        return VectorPositionForPickUpPosition(int32_t(p));
    }
    static bool IsFloorPosition(int32_t position);  // 1, 2, 3, 10, 11, 12, 19, 20, 21
    static bool IsHighPosition(int32_t position);   // 7, 8, 9, 16, 17, 18, 25, 26, 27
};

BRV_ENUM_NAMES(PickUp::PickUpPosition, "None", "NearLeftFloor", "NearMiddleFloor", "NearRightFloor", "NearLeftMid",
               "NearMiddleMid", "NearRightMid", "NearLeftHigh", "NearMiddleHigh", "NearRightHigh", "MidLeftFloor",
               "MidMiddleFloor", "MidRightFloor", "MidLeftMid", "MidMiddleMid", "MidRightMid", "MidLeftHigh",
               "MidMiddleHigh", "MidRightHigh", "FarLeftFloor", "FarMiddleFloor", "FarRightFloor", "FarLeftMid",
               "FarMiddleMid", "FarRightMid", "FarLeftHigh", "FarMiddleHigh", "FarRightHigh", "PickUpPositionCount");

}  // namespace brv

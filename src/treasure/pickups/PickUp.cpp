#include "treasure/pickups/PickUp.h"

namespace brv {
namespace {
constexpr float kLaneX[3] = {-3.0f, 0.0f, 3.0f};
constexpr float kHeightY[3] = {0.5f, 2.5f, 4.0f};
constexpr float kAlongZ[3] = {-5.0f, 0.0f, 5.0f};

// Grid index 0..26: nine points per row along the tile, three per height, lanes innermost.
int HeightIndex(int32_t position) { return ((position - 1) % 9) / 3; }
bool OnGrid(int32_t position) { return position >= PickUp::FirstPosition && position <= PickUp::LastPosition; }
}  // namespace

glm::vec3 PickUp::VectorPositionForPickUpPosition(int32_t position) {
    if (!OnGrid(position)) return glm::vec3(0.0f);
    const int i = position - 1;
    return {kLaneX[i % 3], kHeightY[(i % 9) / 3], kAlongZ[i / 9]};
}

bool PickUp::IsFloorPosition(int32_t position) { return OnGrid(position) && HeightIndex(position) == 0; }
bool PickUp::IsHighPosition(int32_t position) { return OnGrid(position) && HeightIndex(position) == 2; }

}  // namespace brv

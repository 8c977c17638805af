#pragma once
// A uniform Catmull-Rom curve through a point array: t in [0, 1] runs from pts[1] to pts[L-2]
// (the first and last points only shape the ends).
#include <glm/vec3.hpp>

#include <vector>

namespace brv {

// Needs at least 4 points; answers the zero vector otherwise.
glm::vec3 CatmullRom(const std::vector<glm::vec3>& pts, float t);

}  // namespace brv

#pragma once
// The six planes of a view-projection (perspective or orthographic, OpenGL clip space),
// to skip draws whose bounding sphere lies wholly outside. Vertex work runs on one
// thread under llvmpipe, so what is never submitted is the cheapest.
#include <glm/glm.hpp>
#include <array>

namespace brv {

class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    bool IntersectsSphere(glm::vec3 centre, float radius) const;

private:
    std::array<glm::vec4, 6> planes;  // inside where dot(plane.xyz, p) + plane.w >= 0, xyz normalised
};

}  // namespace brv

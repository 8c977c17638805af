#include "engine/desktop/CameraMatrices.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <algorithm>

namespace brv {

glm::mat4 CameraViewMatrix(const CameraView& camera) {
    // The camera's own frame is already left-handed (x right, y up, z forward), so the
    // view is just the inverse of its placement; no axis is mirrored.
    glm::mat4 placement = glm::translate(glm::mat4(1.0f), camera.position) * glm::mat4_cast(glm::normalize(camera.rotation));
    return glm::inverse(placement);
}

glm::mat4 CameraProjectionMatrix(const CameraView& camera, float aspect) {
    float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
    float nearClip = std::max(camera.nearClip, 1e-4f);
    float farClip = std::max(camera.farClip, nearClip * 1.001f);
    return glm::perspectiveLH_NO(fov, std::max(aspect, 1e-4f), nearClip, farClip);
}

}  // namespace brv

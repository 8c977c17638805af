#pragma once
// View and projection of a CameraView: left-handed, so with y up a camera looking
// along +z has +x on the right of the image. Clip space is OpenGL's (z in -1..1).
#include "engine/render/RenderFrame.h"

#include <glm/glm.hpp>

namespace brv {

glm::mat4 CameraViewMatrix(const CameraView& camera);
glm::mat4 CameraProjectionMatrix(const CameraView& camera, float aspect);

}  // namespace brv

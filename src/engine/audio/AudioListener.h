#pragma once
// The ears of the scene: where positional sounds are heard from. Put it on the camera, so a
// trap to the right of the view is heard on the right.
#include "engine/scene/Component.h"

namespace brv {

class AudioListener : public Component {
public:
    void LateUpdate() override;
};

}  // namespace brv

#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace brv {

// After the camera has moved for the frame (its own late update may run before or after
// this one; a frame behind is not heard).
void AudioListener::LateUpdate() {
    AudioDevice* device = GetScene().Services().audio;
    if (!device) return;
    const Transform& t = GetTransform();
    device->SetListener(t.Position(), t.Forward(), t.Up());
}

}  // namespace brv

/*
 * Bounds volume and pitch; NaN and infinities become 0 for volume and 1 for pitch before any
 * clamping.
 */
#include "engine/audio/AudioTuning.h"

#include <algorithm>
#include <cmath>

namespace brv::audio {

float ClampVolume(float volume) {
    if (!std::isfinite(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, maxVolume);
}

float ClampPitch(float pitch) {
    if (!std::isfinite(pitch)) return 1.0f;
    return std::max(pitch, minPitch);
}

}  // namespace brv::audio

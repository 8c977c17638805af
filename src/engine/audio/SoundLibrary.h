#pragma once
// Named clips ready to play on the scene's sound device.
#include "engine/audio/AudioDevice.h"

#include <string>
#include <string_view>
#include <vector>

namespace brv {

class SoundLibrary {
public:
    virtual ~SoundLibrary() = default;
    // 0 when no clip of that name exists.
    virtual BufferId Find(std::string_view clipName) = 0;
    virtual float ClipLength(std::string_view clipName) = 0;
    // Every clip of a channel: "sound" (effects and music) or "voice" (spoken lines).
    virtual std::vector<std::string> Names(std::string_view /*channel*/) const { return {}; }
};

}  // namespace brv

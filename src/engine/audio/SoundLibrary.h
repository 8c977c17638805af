#pragma once
// Named clips ready to play on the scene's sound device.
#include "engine/audio/AudioDevice.h"

#include <string_view>

namespace brv {

class SoundLibrary {
public:
    virtual ~SoundLibrary() = default;
    // 0 when no clip of that name exists.
    virtual BufferId Find(std::string_view clipName) = 0;
    virtual float ClipLength(std::string_view clipName) = 0;
};

}  // namespace brv

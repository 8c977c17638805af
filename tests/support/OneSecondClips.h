#pragma once
// A sound library for tests: every name is a one-second clip uploaded to the given device.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundLibrary.h"

#include <map>
#include <string>
#include <string_view>

namespace brv::testing {

class OneSecondClips : public SoundLibrary {
public:
    explicit OneSecondClips(AudioDevice& d) : device(d) {}
    BufferId Find(std::string_view name) override {
        auto it = ids.find(std::string(name));
        if (it != ids.end()) return it->second;
        SoundBuffer b;
        b.name = std::string(name);
        b.samples.assign(44100, 100);
        return ids[b.name] = device.Upload(b);
    }
    float ClipLength(std::string_view) override { return 1.0f; }

private:
    AudioDevice& device;
    std::map<std::string, BufferId> ids;
};

}  // namespace brv::testing

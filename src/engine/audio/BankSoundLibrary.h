#pragma once
// The synthesised sound bank as the scene's clip library: clips are uploaded to the sound
// device the first time they are asked for.
#include "engine/audio/SoundLibrary.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace brv {

class SoundBank;

class BankSoundLibrary final : public SoundLibrary {
public:
    BankSoundLibrary(const SoundBank& bank, AudioDevice& device) : bank(bank), device(device) {}
    BufferId Find(std::string_view clipName) override;
    float ClipLength(std::string_view clipName) override;
    std::vector<std::string> Names(std::string_view channel) const override;

private:
    const SoundBank& bank;
    AudioDevice& device;
    std::unordered_map<std::string, BufferId> uploaded;
};

}  // namespace brv

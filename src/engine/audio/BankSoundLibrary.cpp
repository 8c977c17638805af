#include "engine/audio/BankSoundLibrary.h"

#include "engine/audio/synth/SoundBank.h"

namespace brv {

BufferId BankSoundLibrary::Find(std::string_view clipName) {
    const std::string name(clipName);
    if (auto it = uploaded.find(name); it != uploaded.end()) return it->second;
    const SoundBuffer* buffer = bank.Find(clipName);
    const BufferId id = buffer ? device.Upload(*buffer) : 0;
    uploaded[name] = id;  // a missing clip is asked for once
    return id;
}

float BankSoundLibrary::ClipLength(std::string_view clipName) {
    const SoundBuffer* buffer = bank.Find(clipName);
    return buffer ? buffer->Duration() : 0.0f;
}

std::vector<std::string> BankSoundLibrary::Names(std::string_view channel) const { return bank.Names(channel); }

}  // namespace brv

/*
 * Turns clip names into device buffers. Find answers from its cache first, queues a clip the bank
 * has not settled and returns 0 for now, and otherwise uploads the ready samples and remembers the
 * id.
 */
#include "engine/audio/BankSoundLibrary.h"

#include "engine/audio/synth/ClipWorker.h"
#include "engine/audio/synth/SoundBank.h"

namespace brv {

BankSoundLibrary::BankSoundLibrary(const SoundBank& bank, AudioDevice& device) : bank(bank), device(device) {}
BankSoundLibrary::~BankSoundLibrary() = default;

BufferId BankSoundLibrary::Find(std::string_view clipName) {
    const std::string name(clipName);
    if (auto it = uploaded.find(name); it != uploaded.end()) return it->second;
    if (bank.Has(name) && !bank.IsSettled(name)) {
        // The insert succeeds only for a new name, so a clip asked for every frame is queued once.
        if (requested.insert(name).second) {
            if (!worker) worker = std::make_unique<ClipWorker>(bank);
            worker->Request(name);
        }
        return 0;
    }
    const SoundBuffer* buffer = bank.FindReady(name);
    const BufferId id = buffer ? device.Upload(*buffer) : 0;
    uploaded[name] = id;  // a missing clip is asked for once
    requested.erase(name);
    return id;
}

float BankSoundLibrary::ClipLength(std::string_view clipName) {
    const SoundBuffer* buffer = bank.FindReady(clipName);
    return buffer ? buffer->Duration() : 0.0f;
}

std::vector<std::string> BankSoundLibrary::Names(std::string_view channel) const { return bank.Names(channel); }

}  // namespace brv

#pragma once
// The synthesised sound bank as the scene's clip library: clips are uploaded to the sound
// device the first time they are asked for. Synthesis never happens here: the game readies
// the whole bank before its first frame (SoundBank::RenderAll); a clip asked for before it
// is ready is not heard that time, is handed to a worker thread, and plays from the first
// request after it is ready. What plays never feeds back into the game's state.
#include "engine/audio/SoundLibrary.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace brv {

class ClipWorker;
class SoundBank;

class BankSoundLibrary final : public SoundLibrary {
public:
    BankSoundLibrary(const SoundBank& bank, AudioDevice& device);
    ~BankSoundLibrary() override;
    BufferId Find(std::string_view clipName) override;
    float ClipLength(std::string_view clipName) override;  // 0 until the clip is ready
    std::vector<std::string> Names(std::string_view channel) const override;

private:
    const SoundBank& bank;
    AudioDevice& device;
    std::unordered_map<std::string, BufferId> uploaded;
    std::unordered_set<std::string> requested;  // handed to the worker, not ready yet
    std::unique_ptr<ClipWorker> worker;         // started by the first clip that is not ready
};

}  // namespace brv

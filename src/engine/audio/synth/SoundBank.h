#pragma once
// Every clip of the game by name, made from the recipes in <data>/sounds/. The clip list
// "clips.json" gives each clip its channel ("sound" for effects and music, "voice" for
// spoken lines) and its recipe ("<file>/<recipe>"):
//   { "families": [ { "family": "start of run lines", "comment": "...", "channel": "voice",
//                     "stem": "Game_Start_0", "numbers": [1, 23],
//                     "clips": [ {"name": "Game_Start_01", "recipe": "voice_knight/start_01"} ] } ] }
// A family with a stem must list exactly the stem followed by each number (plain decimal).
//
// Load checks every recipe but renders nothing. A clip is readied (read from the cache folder,
// when one is given and holds a good file for the clip's current recipe, else rendered and
// written there) once, and then kept: by RenderAll, which the game calls before its first
// frame, by a worker through Prepare, or on the calling thread by Find.
// Load is main-thread only; readying and the lookups may run on any thread at once.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/synth/Recipe.h"

namespace brv {

class SoundCache;

class SoundBank {
public:
    SoundBank();
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // dataDir holds "sounds/"; cacheDir may be empty (no cache). On failure the bank is
    // left empty and *error says which file and field are wrong.
    bool Load(const std::string& dataDir, const std::string& cacheDir, std::string* error);
    // A second cache shared by many data folders (the tests' sessions, soak runs): a clip missing
    // from the folder's own cache is looked for there before it is rendered, and a rendered clip
    // is kept in both. Call after Load.
    void ShareCache(const std::string& folder);

    // nullptr for an unknown name (or a recipe that renders silence, which is logged).
    // Readies the clip on the calling thread when needed (tools and tests).
    const SoundBuffer* Find(std::string_view name) const;
    // The clip if it is ready, else nullptr; never renders.
    const SoundBuffer* FindReady(std::string_view name) const;
    bool Has(std::string_view name) const { return Get(name) != nullptr; }
    // Readied, or given up on (its recipe renders silence).
    bool IsSettled(std::string_view name) const;
    // Readies the clip on the calling thread unless another one is already at it.
    void Prepare(std::string_view name) const;
    // Names of one channel ("sound" or "voice"), sorted.
    std::vector<std::string> Names(std::string_view channel) const;
    // "sound", "voice", or empty for an unknown name.
    std::string_view ChannelOf(std::string_view name) const;
    // The clip is made to repeat seamlessly (music, footsteps, torches): play it looped.
    bool Loops(std::string_view name) const;
    // Where the game uses the clip's family, from the clip list; empty when unknown.
    std::string_view FamilyOf(std::string_view name) const;
    size_t Count() const { return clips.size(); }

    // Readies every clip now, on `threads` worker threads while the calling thread waits; a
    // loading screen's bar can follow `progress` (the settled share, 0 to 1, called on the
    // calling thread after each clip). Returns how many clips came from the cache.
    size_t RenderAll(unsigned threads = 1, const std::function<void(float)>& progress = {}) const;
    // A modest pool: the machine's cores but one, at most four.
    static unsigned DefaultRenderThreads();
    // Renders the clip from its recipe, bypassing what is kept and the cache.
    bool RenderFresh(std::string_view name, SoundBuffer& out, std::string* error) const;

private:
    enum class State : int { Pending, Readying, Ready, Failed };
    struct Clip {
        std::string name;
        std::string channel;
        size_t family = 0;
        synth::Recipe recipe;
        uint64_t key = 0;  // hash of the recipe text and the synth's version
        // Written once, by whichever thread claims the clip, before `state` says Ready.
        mutable std::atomic<State> state{State::Pending};
        mutable std::unique_ptr<SoundBuffer> buffer;
        mutable bool fromCache = false;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    const Clip* Get(std::string_view name) const;
    // Readies the clip unless another thread claimed it; with `wait`, returns only once it is settled.
    void Prepare(const Clip& clip, bool wait) const;

    std::deque<Clip> clips;  // a deque: the clips' atomics stay put as the list grows
    std::vector<std::string> families;
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> index;
    std::unique_ptr<SoundCache> cache;
    std::unique_ptr<SoundCache> shared;
    mutable std::mutex settledMutex;
    mutable std::condition_variable settledChanged;
    mutable size_t settledCount = 0;  // under settledMutex
};

}  // namespace brv

#pragma once
// Every clip of the game by name, made from the recipes in <data>/sounds/. The clip list
// "clips.json" gives each clip its channel ("sound" for effects and music, "voice" for
// spoken lines) and its recipe ("<file>/<recipe>"):
//   { "families": [ { "family": "start of run lines", "comment": "...", "channel": "voice",
//                     "stem": "Game_Start_0", "numbers": [1, 23],
//                     "clips": [ {"name": "Game_Start_01", "recipe": "voice_knight/start_01"} ] } ] }
// A family with a stem must list exactly the stem followed by each number (plain decimal).
//
// Load checks every recipe but renders nothing: a clip is rendered on its first Find (or
// read from the cache folder, when one is given and holds a good file for the clip's
// current recipe) and then kept. Main thread only.
#include <cstdint>
#include <memory>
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

    // nullptr for an unknown name (or a recipe that renders silence, which is logged).
    const SoundBuffer* Find(std::string_view name) const;
    // Names of one channel ("sound" or "voice"), sorted.
    std::vector<std::string> Names(std::string_view channel) const;
    // "sound", "voice", or empty for an unknown name.
    std::string_view ChannelOf(std::string_view name) const;
    // The clip is made to repeat seamlessly (music, footsteps, torches): play it looped.
    bool Loops(std::string_view name) const;
    // Where the game uses the clip's family, from the clip list; empty when unknown.
    std::string_view FamilyOf(std::string_view name) const;
    size_t Count() const { return clips.size(); }

    // Makes every clip ready now (a loading screen can call it); returns how many were
    // read from the cache rather than rendered.
    size_t RenderAll() const;
    // Renders the clip from its recipe, bypassing what is kept and the cache.
    bool RenderFresh(std::string_view name, SoundBuffer& out, std::string* error) const;

private:
    struct Clip {
        std::string name;
        std::string channel;
        size_t family = 0;
        synth::Recipe recipe;
        uint64_t key = 0;  // hash of the recipe text and the synth's version
        mutable std::unique_ptr<SoundBuffer> buffer;
        mutable bool failed = false;
        mutable bool fromCache = false;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    const Clip* Get(std::string_view name) const;
    void Prepare(const Clip& clip) const;

    std::vector<Clip> clips;
    std::vector<std::string> families;
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> index;
    std::unique_ptr<SoundCache> cache;
};

}  // namespace brv

/*
 * Turns the clip list and the recipe files into named clips, then fills in each clip's samples the
 * first time they are wanted. Load validates everything and leaves every clip Pending; the private
 * Prepare moves one from Pending through Readying to Ready or Failed. Find, RenderAll and the
 * public Prepare all go through it, so a clip is rendered into the bank at most once per Load,
 * whichever thread asks first. The lookups share the clips through their atomic state, while
 * settledMutex guards the count of finished clips and backs the condition variable that waiters
 * sleep on.
 */
#include "engine/audio/synth/SoundBank.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "engine/audio/synth/RecipeFields.h"
#include "engine/audio/synth/RecipeLibrary.h"
#include "engine/audio/synth/RecipeParser.h"
#include "engine/audio/synth/SoundCache.h"
#include "engine/audio/synth/SoundSynth.h"

namespace brv {
namespace {

constexpr std::string_view clipListFile = "clips.json";

// One checked line of the clip list, held until its recipe has been found and parsed. `family` is
// an index into the titles collected alongside.
struct ClipEntry {
    std::string name, channel, recipe;
    size_t family;
};

// The clip list, checked: known fields, known channels, stems matching their names.
std::vector<ClipEntry> ReadClipList(const nlohmann::json& doc, std::vector<std::string>& families) {
    using synth::RecipeError;
    using synth::RecipeFields;
    RecipeFields top(doc, "");
    const nlohmann::json& list = *top.Array("families", true);
    top.Done();
    std::vector<ClipEntry> entries;
    for (size_t f = 0; f < list.size(); ++f) {
        RecipeFields family(list[f], "families[" + std::to_string(f) + "]");
        const std::string title = family.Text("family");
        const int channel = family.Choice("channel", {"sound", "voice"}, -1);
        const std::string stem = family.Text("stem", "");
        std::vector<std::string> expected;
        if (const nlohmann::json* numbers = family.Array("numbers", false)) {
            if (stem.empty()) family.Fail("numbers", "need a stem");
            if (numbers->size() != 2) family.Fail("numbers", "must be [first, last]");
            const std::string path = family.PathOf("numbers");
            const int first = int(synth::NumberValue((*numbers)[0], path + "[0]", 0, 9999));
            // The lower bound is `first`, so a reversed range is refused and `expected` holds at
            // least one name.
            const int last = int(synth::NumberValue((*numbers)[1], path + "[1]", first, 9999));
            // Numbers are not padded: stem "Game_Start_0" with [1, 23] expects "Game_Start_01" up
            // to "Game_Start_09", then "Game_Start_010" and on to "Game_Start_023".
            for (int n = first; n <= last; ++n) expected.push_back(stem + std::to_string(n));
        } else if (!stem.empty()) {
            family.Fail("numbers", "are missing (a stem is followed by numbers)");
        }
        const nlohmann::json& clips = *family.Array("clips", true);
        family.Done();
        if (clips.empty()) family.Fail("clips", "must hold at least one clip");
        std::vector<std::string> names;
        for (size_t c = 0; c < clips.size(); ++c) {
            RecipeFields clip(clips[c], family.PathOf("clips") + "[" + std::to_string(c) + "]");
            // families.size() is the index this family's title will take, because the title is
            // pushed only after all its clips are read.
            ClipEntry entry{clip.Text("name"), channel == 0 ? "sound" : "voice", clip.Text("recipe"), families.size()};
            clip.Done();
            if (entry.name.empty()) clip.Fail("name", "is empty");
            names.push_back(entry.name);
            entries.push_back(std::move(entry));
        }
        // Comparing whole vectors catches a missing, extra, misnamed or misplaced clip in one
        // test. Without a stem `expected` is empty and the names are free.
        if (!expected.empty() && names != expected)
            throw RecipeError(family.Where() + " (" + title + "): the clips must be named " + stem +
                              " followed by each number, " + expected.front() + " to " + expected.back() + ", in order");
        families.push_back(title);
    }
    return entries;
}

bool ReadText(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

}  // namespace

SoundBank::SoundBank() = default;
SoundBank::~SoundBank() = default;

bool SoundBank::Load(const std::string& dataDir, const std::string& cacheDir, std::string* error) {
    clips.clear();
    families.clear();
    index.clear();
    cache.reset();
    settledCount = 0;
    const std::filesystem::path folder = std::filesystem::path(dataDir) / "sounds";
    // Every refusal goes through here: ReadClipList may have pushed some titles before throwing,
    // and the loop below may have added clips, so all three containers are emptied again.
    auto fail = [&](const std::string& message) {
        clips.clear();
        families.clear();
        index.clear();
        if (error) *error = message;
        return false;
    };

    std::string text;
    if (!ReadText(folder / clipListFile, text)) return fail("cannot read " + (folder / clipListFile).string());
    std::vector<ClipEntry> entries;
    try {
        // JSON syntax errors and RecipeError both derive from std::exception, so one handler
        // covers them.
        entries = ReadClipList(nlohmann::json::parse(text), families);
    } catch (const std::exception& e) {
        return fail(std::string(clipListFile) + ": " + e.what());
    }

    RecipeLibrary library;
    std::string problem;
    if (!library.LoadFolder(folder.string(), clipListFile, &problem)) return fail(problem);

    for (ClipEntry& entry : entries) {
        const nlohmann::json* recipe = library.Find(entry.recipe);
        if (!recipe) return fail("clip " + entry.name + ": no recipe '" + entry.recipe + "'");
        std::optional<synth::Recipe> parsed = SoundSynth::Parse(*recipe, &problem);
        if (!parsed) return fail("clip " + entry.name + " (recipe " + entry.recipe + "): " + problem);
        // clips.size() is the position the clip is about to take, so the index entry must be made
        // before emplace_back. A second entry with the same name makes emplace report false.
        if (!index.emplace(entry.name, clips.size()).second) return fail("clip " + entry.name + " is listed twice");
        // Built in place and then filled, since the atomic state makes a Clip neither copyable nor
        // movable.
        Clip& clip = clips.emplace_back();
        clip.name = std::move(entry.name);
        clip.channel = std::move(entry.channel);
        clip.family = entry.family;
        clip.recipe = std::move(*parsed);
        // Hashed after presets are applied, so editing a preset gives new keys to the clips using
        // it. The synth's version goes into the starting basis: raising it changes the keys even
        // where the text stays the same.
        clip.key = synth::HashText(synth::CanonicalText(*recipe), synth::MixSeed(0xB5A9D0ull, SoundSynth::version));
    }
    if (!cacheDir.empty()) cache = std::make_unique<SoundCache>(cacheDir);
    return true;
}

void SoundBank::ShareCache(const std::string& folder) {
    shared = folder.empty() ? nullptr : std::make_unique<SoundCache>(folder);
}

const SoundBank::Clip* SoundBank::Get(std::string_view name) const {
    auto it = index.find(name);
    return it == index.end() ? nullptr : &clips[it->second];
}

// The exchange lets exactly one thread take a Pending clip. For the others it fails and leaves the
// state it found in `expected`: a settled clip returns at once, one still Readying is waited for
// only with `wait`.
void SoundBank::Prepare(const Clip& clip, bool wait) const {
    State expected = State::Pending;
    if (!clip.state.compare_exchange_strong(expected, State::Readying)) {
        if (wait && expected == State::Readying) {
            std::unique_lock lock(settledMutex);
            settledChanged.wait(lock, [&] {
                const State now = clip.state.load();
                return now == State::Ready || now == State::Failed;
            });
        }
        return;
    }
    State result = State::Ready;
    std::optional<SoundBuffer> cached = cache ? cache->Read(clip.name, clip.key) : std::nullopt;
    if (!cached && shared) {
        cached = shared->Read(clip.name, clip.key);
        // Copied into the folder's own cache before the samples are moved out below.
        if (cached && cache) cache->Write(clip.name, clip.key, *cached);
    }
    if (cached) {
        clip.buffer = std::make_unique<SoundBuffer>(std::move(*cached));
        clip.fromCache = true;
    } else {
        auto buffer = std::make_unique<SoundBuffer>();
        std::string problem;
        if (SoundSynth::Render(clip.recipe, *buffer, &problem)) {
            buffer->name = clip.name;
            if (cache) cache->Write(clip.name, clip.key, *buffer);
            if (shared) shared->Write(clip.name, clip.key, *buffer);
            clip.buffer = std::move(buffer);
        } else {
            Log::Error("SoundBank: clip " + clip.name + ": " + problem);
            // The buffer stays null, which is what Find then returns; a Failed clip is not tried
            // again until the next Load.
            result = State::Failed;
        }
    }
    {
        // The buffer is complete before the state is stored, so a thread that sees Ready may read
        // it without the lock. Storing under the mutex keeps a waiter from missing the change
        // between its test and its sleep.
        std::lock_guard lock(settledMutex);
        clip.state.store(result);
        ++settledCount;
    }
    // Threads waiting for one clip and RenderAll waiting for the count share this condition, so
    // all must wake and test again.
    settledChanged.notify_all();
}

void SoundBank::Prepare(std::string_view name) const {
    if (const Clip* clip = Get(name)) Prepare(*clip, false);
}

const SoundBuffer* SoundBank::Find(std::string_view name) const {
    const Clip* clip = Get(name);
    if (!clip) return nullptr;
    Prepare(*clip, true);
    return clip->buffer.get();
}

const SoundBuffer* SoundBank::FindReady(std::string_view name) const {
    const Clip* clip = Get(name);
    return clip && clip->state.load() == State::Ready ? clip->buffer.get() : nullptr;
}

bool SoundBank::IsSettled(std::string_view name) const {
    const Clip* clip = Get(name);
    if (!clip) return false;
    const State state = clip->state.load();
    return state == State::Ready || state == State::Failed;
}

std::vector<std::string> SoundBank::Names(std::string_view channel) const {
    std::vector<std::string> names;
    for (const Clip& clip : clips)
        if (clip.channel == channel) names.push_back(clip.name);
    std::sort(names.begin(), names.end());
    return names;
}

// The view points into the bank's own string and is valid until the next Load.
std::string_view SoundBank::ChannelOf(std::string_view name) const {
    const Clip* clip = Get(name);
    return clip ? std::string_view(clip->channel) : std::string_view();
}

bool SoundBank::Loops(std::string_view name) const {
    const Clip* clip = Get(name);
    return clip && clip->recipe.loop;
}

std::string_view SoundBank::FamilyOf(std::string_view name) const {
    const Clip* clip = Get(name);
    return clip ? std::string_view(families[clip->family]) : std::string_view();
}

unsigned SoundBank::DefaultRenderThreads() {
    // May be 0 when the count is unknown, which gives one thread, as a single core does; 4 cores
    // give 3, and 8 give 4.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
}

size_t SoundBank::RenderAll(unsigned threads, const std::function<void(float)>& progress) const {
#ifdef __EMSCRIPTEN__
    // No threads on the web: the clips are readied one after another behind the loading bar.
    (void)threads;
    for (size_t i = 0; i < clips.size(); ++i) {
        Prepare(clips[i], true);
        if (progress) progress(float(i + 1) / float(clips.size()));
    }
    if (progress && clips.empty()) progress(1.0f);
#else
    // Declared outside the block, so it outlives the workers, which are joined where the block
    // ends.
    std::atomic<size_t> next{0};
    {
        std::vector<std::jthread> workers;
        for (unsigned t = 0; t < std::max(1u, threads); ++t)
            workers.emplace_back([&] {
                // Each fetch hands out a different index, so the workers share the list without a
                // lock.
                for (size_t i = next++; i < clips.size(); i = next++) Prepare(clips[i], true);
            });
        std::unique_lock lock(settledMutex);
        // Starts at a value no count reaches, so the first pass reports progress even for an empty
        // bank.
        for (size_t seen = size_t(-1);;) {
            if (settledCount != seen) {
                seen = settledCount;
                if (progress) {
                    // Workers need this mutex to settle a clip, so it is not held during the
                    // callback.
                    lock.unlock();
                    progress(clips.empty() ? 1.0f : float(seen) / float(clips.size()));
                    lock.lock();
                }
            }
            if (settledCount >= clips.size()) break;
            settledChanged.wait(lock, [&] { return settledCount != seen; });
        }
    }
#endif
    // Counts over the whole bank, including clips readied before this call.
    size_t fromCache = 0;
    for (const Clip& clip : clips) fromCache += clip.fromCache;
    return fromCache;
}

// Leaves the clip's state and kept buffer untouched, so it works whether or not the clip is ready.
bool SoundBank::RenderFresh(std::string_view name, SoundBuffer& out, std::string* error) const {
    const Clip* clip = Get(name);
    if (!clip) {
        if (error) *error = "no clip named " + std::string(name);
        return false;
    }
    if (!SoundSynth::Render(clip->recipe, out, error)) return false;
    out.name = clip->name;
    return true;
}

}  // namespace brv

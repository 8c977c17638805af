#pragma once
// Plays named clips on one skeleton. Each clip has one state (time, speed, weight, layer);
// Update advances them, Sample blends them into a pose.
//
// Blending, per bone property: start from the bind pose; then, layer by layer from the lowest,
// the layer's playing clips that animate the property are averaged by weight (normalised when
// their weights sum past 1), and the result replaces what lower layers gave by that sum
// (capped at 1). A clip never touches properties it has no channel for, nor bones outside its
// mixing transforms.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Pose.h"
#include "engine/animation/Skeleton.h"

namespace brv {

enum class PlayMode {
    StopSameLayer,  // other clips on the clip's layer stop (or fade out)
    StopAll,        // every other clip stops (or fades out)
};

class Animator {
public:
    explicit Animator(Skeleton skeleton);

    const Skeleton& GetSkeleton() const { return skeleton; }

    // Adds a clip, or replaces the clip of that name (its state starts over). Channels naming
    // bones the skeleton lacks are ignored with a warning.
    void AddClip(AnimationClip clip);
    bool HasClip(std::string_view name) const;
    const AnimationClip* GetClip(std::string_view name) const;

    // Functions taking a name do nothing (and return false / 0) for an unknown clip.

    // Starts the clip at time 0 (at its end when its speed is negative) at full weight,
    // even when it was already playing, and stops the others as the mode says.
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    // Fades the clip in to full weight over fadeLength seconds and the others out; those stop
    // once faded out. A clip already playing keeps its time. fadeLength <= 0 is Play.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    // Fades one clip towards a weight without touching the others; starts it if needed.
    bool Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    // Plays the clip once nothing else plays on its layer: when the current Once clips end,
    // a ClampForever clip reaches its end, or they are stopped. Clips fading out do not hold
    // it back. Loop and PingPong clips never end by themselves. Plays at once when the layer
    // is idle. Queued clips start in the order queued.
    bool PlayQueued(std::string_view name);

    // Stops the clip (rewinding it) and drops it from the queue.
    void Stop(std::string_view name);
    void StopAll();

    bool IsPlaying(std::string_view name) const;
    bool IsPlayingAny() const;

    void SetSpeed(std::string_view name, float speed);  // 1 is authored speed; negative runs backwards
    float GetSpeed(std::string_view name) const;
    void SetLayer(std::string_view name, int layer);
    int GetLayer(std::string_view name) const;
    // Sets the weight at once and cancels any fade of the clip.
    void SetWeight(std::string_view name, float weight);
    float GetWeight(std::string_view name) const;
    // Clip time in seconds. Loop clips keep it within [0, length), PingPong within
    // [0, 2 * length); other modes keep it as set.
    void SetTime(std::string_view name, float time);
    float GetTime(std::string_view name) const;

    // Limits the clip to this bone and, if recursive, its descendants. Several calls add up;
    // a clip without any affects the whole skeleton.
    bool AddMixingTransform(std::string_view name, std::string_view boneName, bool recursive = true);

    // Advances times by dt * speed, fades by dt, ends Once clips, starts queued clips.
    void Update(float dt);
    // The clip events that forward playback passed since the last call, in order.
    std::vector<std::string> TakeFiredEvents();
    // Local transform of every bone. Not safe to call from two threads at once.
    void Sample(Pose& out) const;

private:
    static constexpr int kNoChannel = -1;

    struct BoundBone {
        int bone = 0;
        int channel[kClipPropertyCount];  // index into clip.channels, or kNoChannel
        bool animatesRotation = false;
    };

    struct ClipState {
        AnimationClip clip;
        std::vector<BoundBone> bound;
        std::vector<uint8_t> mask;  // per bone; empty = every bone
        float time = 0.0f;
        float speed = 1.0f;
        float weight = 0.0f;
        float targetWeight = 0.0f;
        float fadeRate = 0.0f;  // weight per second; 0 = not fading
        bool stopWhenFaded = false;
        bool playing = false;
        bool fresh = false;  // started and not yet advanced: events at the start time are due
        int layer = 0;
    };

    // Scratch for Sample: one layer's weighted sums per bone property.
    struct Accumulator {
        glm::vec3 position{0.0f};
        glm::vec3 positionWeight{0.0f};
        glm::vec4 rotation{0.0f};
        float rotationWeight = 0.0f;
        glm::vec3 scale{0.0f};
        glm::vec3 scaleWeight{0.0f};
    };

    ClipState* Find(std::string_view name);
    const ClipState* Find(std::string_view name) const;
    void Bind(ClipState& state) const;
    void Start(ClipState& state, float weight);
    void StopState(ClipState& state);
    void FadeTo(ClipState& state, float target, float fadeLength, bool stopWhenFaded);
    void StopOthers(const ClipState& keep, PlayMode mode, float fadeLength);
    void Advance(ClipState& state, float dt);
    void CollectEvents(ClipState& state, float from, float to);
    bool LayerBusy(int layer) const;
    void StartQueued();
    void Accumulate(const ClipState& state, Accumulator* sums) const;

    Skeleton skeleton;
    std::vector<glm::vec3> bindEuler;  // fills rotation axes a clip leaves unanimated
    std::vector<ClipState> states;
    std::unordered_map<std::string, size_t> byName;
    std::vector<size_t> queue;  // state indices, oldest first
    std::vector<std::string> fired;

    mutable std::vector<Accumulator> sums;
    mutable std::vector<int> touchedStamp;
    mutable std::vector<int> touched;
    mutable std::vector<size_t> order;
};

}  // namespace brv

/*
 * Plays and blends clips over a skeleton. Each clip has one state holding its time, weight, fade,
 * layer and bone mask; the play, fade and stop calls only edit these states, Update moves them
 * forward, and Sample turns them into a pose. Within a layer, clips are averaged by weight; layers
 * are then applied from low to high over the bind pose. States are referred to by index in the
 * name map and the queue, so a state is never removed, only reset. Update gathers the names of
 * passed events, which wait until the caller takes them.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "core/Rotation.h"

namespace brv {

// The bind rotations are kept as Euler angles too, because a clip may animate just one or two
// rotation axes and the others then need a value.
Animator::Animator(Skeleton s) : skeleton(std::move(s)) {
    bindEuler.reserve(skeleton.Bones().size());
    for (const Bone& bone : skeleton.Bones()) bindEuler.push_back(EulerFromQuat(bone.bind.rotation));
}

// A clip with a known name replaces the old one in the same slot, so indices stay valid. The reset
// also drops its speed, layer and mask, stops it, and removes it from the queue.
void Animator::AddClip(AnimationClip clip) {
    auto found = byName.find(clip.name);
    size_t index = states.size();
    if (found == byName.end()) {
        byName.emplace(clip.name, index);
        states.emplace_back();
    } else {
        index = found->second;
        states[index] = ClipState{};
        queue.erase(std::remove(queue.begin(), queue.end(), index), queue.end());
    }
    states[index].clip = std::move(clip);
    Bind(states[index]);
}

// Groups a clip's channels by bone so that sampling visits each bone once per clip. For hips
// position.x, arm rotation.z and hips scale.y, two entries result: hips with channel[0] = 0 and
// channel[7] = 2, and arm with channel[5] = 1. Channels for unknown bones are logged and left out.
void Animator::Bind(ClipState& state) const {
    std::vector<int> boundOf(skeleton.Bones().size(), -1);
    const std::vector<ClipChannel>& channels = state.clip.channels;
    for (size_t c = 0; c < channels.size(); ++c) {
        const int bone = skeleton.FindBone(channels[c].bone);
        if (bone < 0) {
            Log::Warning("Animator: clip '" + state.clip.name + "' animates unknown bone '" + channels[c].bone + "'");
            continue;
        }
        int& slot = boundOf[static_cast<size_t>(bone)];
        if (slot < 0) {
            slot = static_cast<int>(state.bound.size());
            BoundBone fresh;
            fresh.bone = bone;
            std::fill(std::begin(fresh.channel), std::end(fresh.channel), kNoChannel);
            state.bound.push_back(fresh);
        }
        BoundBone& bound = state.bound[static_cast<size_t>(slot)];
        const int property = static_cast<int>(channels[c].property);
        // If a clip has two channels for the same bone property, the later one is used.
        bound.channel[property] = static_cast<int>(c);
        if (property >= static_cast<int>(ClipProperty::RotationX) && property <= static_cast<int>(ClipProperty::RotationZ))
            bound.animatesRotation = true;
    }
}

bool Animator::HasClip(std::string_view name) const { return Find(name) != nullptr; }

const AnimationClip* Animator::GetClip(std::string_view name) const {
    const ClipState* state = Find(name);
    return state ? &state->clip : nullptr;
}

// The pointer refers into the state vector, so it must not be kept across AddClip, which can
// reallocate it.
Animator::ClipState* Animator::Find(std::string_view name) {
    auto found = byName.find(std::string(name));
    return found == byName.end() ? nullptr : &states[found->second];
}

const Animator::ClipState* Animator::Find(std::string_view name) const {
    auto found = byName.find(std::string(name));
    return found == byName.end() ? nullptr : &states[found->second];
}

// Backward playback begins at the clip's end. The fresh flag lets the first advance include an
// event placed exactly at the starting time.
void Animator::Start(ClipState& state, float weight) {
    state.playing = true;
    state.fresh = true;
    state.time = state.speed < 0.0f ? state.clip.length : 0.0f;
    state.weight = weight;
    state.targetWeight = weight;
    state.fadeRate = 0.0f;
    state.stopWhenFaded = false;
}

// Speed, layer and mask are left as they are, so they still apply when the clip is played again.
void Animator::StopState(ClipState& state) {
    state.playing = false;
    state.time = 0.0f;
    state.weight = 0.0f;
    state.targetWeight = 0.0f;
    state.fadeRate = 0.0f;
    state.stopWhenFaded = false;
}

// Sets a constant rate that Advance applies: from weight 0.25 to 1 over 0.5 seconds it is 0.75 /
// 0.5 = 1.5 per second. With no fade length, or when the weight is already at the target, the
// change is made at once.
void Animator::FadeTo(ClipState& state, float target, float fadeLength, bool stopWhenFaded) {
    state.targetWeight = target;
    state.stopWhenFaded = stopWhenFaded;
    if (fadeLength <= 0.0f || state.weight == target) {
        state.weight = target;
        state.fadeRate = 0.0f;
        if (stopWhenFaded && target <= 0.0f) StopState(state);
        return;
    }
    state.fadeRate = std::abs(target - state.weight) / fadeLength;
}

// With a fade length the others keep playing while they fade and stop at weight 0; without one
// they stop immediately.
void Animator::StopOthers(const ClipState& keep, PlayMode mode, float fadeLength) {
    for (ClipState& other : states) {
        if (&other == &keep || !other.playing) continue;
        if (mode == PlayMode::StopSameLayer && other.layer != keep.layer) continue;
        if (fadeLength > 0.0f) {
            FadeTo(other, 0.0f, fadeLength, true);
        } else {
            StopState(other);
        }
    }
}

// Restarts the clip from its starting time even if it is already playing.
bool Animator::Play(std::string_view name, PlayMode mode) {
    ClipState* state = Find(name);
    if (!state) return false;
    StopOthers(*state, mode, 0.0f);
    Start(*state, 1.0f);
    return true;
}

bool Animator::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    if (fadeLength <= 0.0f) return Play(name, mode);
    ClipState* state = Find(name);
    if (!state) return false;
    StopOthers(*state, mode, fadeLength);
    // A clip that is already playing keeps its time and fades up from its present weight, so
    // repeated calls do not restart it. FadeTo also clears its stop flag, which rescues a clip
    // that was fading out.
    if (!state->playing) Start(*state, 0.0f);
    FadeTo(*state, 1.0f, fadeLength, false);
    return true;
}

// Leaves the other clips alone. A target of 0 makes the clip silent but does not stop it, since
// the stop flag is false.
bool Animator::Blend(std::string_view name, float targetWeight, float fadeLength) {
    ClipState* state = Find(name);
    if (!state) return false;
    if (!state->playing) Start(*state, 0.0f);
    FadeTo(*state, std::max(targetWeight, 0.0f), fadeLength, false);
    return true;
}

bool Animator::PlayQueued(std::string_view name) {
    ClipState* state = Find(name);
    if (!state) return false;
    // Starts at once when nothing on the clip's layer is in the way; otherwise StartQueued picks
    // it up in a later Update. The same clip may be queued more than once.
    if (!LayerBusy(state->layer)) return Play(name);
    queue.push_back(static_cast<size_t>(state - states.data()));
    return true;
}

void Animator::Stop(std::string_view name) {
    ClipState* state = Find(name);
    if (!state) return;
    StopState(*state);
    const size_t index = static_cast<size_t>(state - states.data());
    // All waiting entries of this clip go as well, or it would start again by itself.
    queue.erase(std::remove(queue.begin(), queue.end(), index), queue.end());
}

void Animator::StopAll() {
    for (ClipState& state : states) StopState(state);
    queue.clear();
}

bool Animator::IsPlaying(std::string_view name) const {
    const ClipState* state = Find(name);
    return state && state->playing;
}

bool Animator::IsPlayingAny() const {
    return std::any_of(states.begin(), states.end(), [](const ClipState& s) { return s.playing; });
}

void Animator::SetSpeed(std::string_view name, float speed) {
    if (ClipState* state = Find(name)) state->speed = speed;
}

float Animator::GetSpeed(std::string_view name) const {
    const ClipState* state = Find(name);
    return state ? state->speed : 0.0f;
}

void Animator::SetLayer(std::string_view name, int layer) {
    if (ClipState* state = Find(name)) state->layer = layer;
}

int Animator::GetLayer(std::string_view name) const {
    const ClipState* state = Find(name);
    return state ? state->layer : 0;
}

// Cancels any fade in progress, including a fade-out that would have stopped the clip. It does not
// start a clip that is not playing.
void Animator::SetWeight(std::string_view name, float weight) {
    ClipState* state = Find(name);
    if (!state) return;
    state->weight = std::max(weight, 0.0f);
    state->targetWeight = state->weight;
    state->fadeRate = 0.0f;
    state->stopWhenFaded = false;
}

float Animator::GetWeight(std::string_view name) const {
    const ClipState* state = Find(name);
    return state ? state->weight : 0.0f;
}

// Repeating clips store the time within one period, so a ping-pong clip of length 2 set to -1
// holds 3, which samples as 1. Other clips keep the value as given until the next advance.
void Animator::SetTime(std::string_view name, float time) {
    ClipState* state = Find(name);
    if (!state) return;
    const float length = state->clip.length;
    if (state->clip.wrap == WrapMode::Loop || state->clip.wrap == WrapMode::PingPong) {
        const float period = state->clip.wrap == WrapMode::Loop ? length : 2.0f * length;
        if (period > 0.0f) {
            time = std::fmod(time, period);
            if (time < 0.0f) time += period;
        } else {
            time = 0.0f;
        }
    }
    state->time = time;
}

float Animator::GetTime(std::string_view name) const {
    const ClipState* state = Find(name);
    return state ? state->time : 0.0f;
}

bool Animator::AddMixingTransform(std::string_view name, std::string_view boneName, bool recursive) {
    ClipState* state = Find(name);
    const int bone = skeleton.FindBone(boneName);
    if (!state || bone < 0) return false;
    // An empty mask means the clip drives all its bones. The first request creates a mask of
    // zeros, which limits the clip to the bones added from then on.
    if (state->mask.empty()) state->mask.assign(skeleton.Bones().size(), 0);
    state->mask[static_cast<size_t>(bone)] = 1;
    if (recursive) {
        // The search can start after the bone itself because a parent's index comes before those
        // of its children.
        for (int b = bone + 1; b < skeleton.BoneCount(); ++b) {
            if (skeleton.IsInHierarchy(b, bone)) state->mask[static_cast<size_t>(b)] = 1;
        }
    }
    return true;
}

// The fade is applied before the time moves, so a clip whose fade-out finishes in this step stops
// without passing further events.
void Animator::Advance(ClipState& state, float dt) {
    if (state.fadeRate > 0.0f) {
        const float step = state.fadeRate * dt;
        state.weight = state.weight < state.targetWeight ? std::min(state.weight + step, state.targetWeight)
                                                         : std::max(state.weight - step, state.targetWeight);
        // Exact comparison works here because min and max return the target itself once the step
        // would reach or pass it.
        if (state.weight == state.targetWeight) {
            state.fadeRate = 0.0f;
            if (state.stopWhenFaded && state.weight <= 0.0f) {
                StopState(state);
                return;
            }
        }
    }

    const float before = state.time;
    state.time += dt * state.speed;
    // Must see the time before it is wrapped or clamped below; otherwise a loop's passage over its
    // end could not be told from a step backwards.
    if (!state.clip.events.empty()) CollectEvents(state, before, state.time);
    state.fresh = false;
    const float length = state.clip.length;
    switch (state.clip.wrap) {
        case WrapMode::Once:
            // The end depends on the direction: the clip's length when running forward or at speed
            // 0, and 0 when running backwards.
            if (state.speed >= 0.0f ? state.time >= length : state.time <= 0.0f) StopState(state);
            break;
        case WrapMode::ClampForever: state.time = std::clamp(state.time, 0.0f, length); break;
        case WrapMode::Loop:
        case WrapMode::PingPong: {
            // A ping-pong clip's time covers there and back, up to twice its length; WrapClipTime
            // folds it when sampling.
            const float period = state.clip.wrap == WrapMode::Loop ? length : 2.0f * length;
            if (period > 0.0f) {
                state.time = std::fmod(state.time, period);
                if (state.time < 0.0f) state.time += period;
            } else {
                state.time = 0.0f;
            }
            break;
        }
    }
}

// Tells whether a queued clip on this layer must wait. Looping and ping-pong clips hold the layer
// until they are stopped or begin to fade out.
bool Animator::LayerBusy(int layer) const {
    for (const ClipState& state : states) {
        if (!state.playing || state.layer != layer) continue;
        if (state.stopWhenFaded && state.fadeRate > 0.0f) continue;  // on its way out
        if (state.clip.wrap == WrapMode::ClampForever &&
            (state.speed >= 0.0f ? state.time >= state.clip.length : state.time <= 0.0f))
            continue;  // holding its last frame: done as far as the queue cares
        return true;
    }
    return false;
}

void Animator::StartQueued() {
    for (size_t i = 0; i < queue.size();) {
        ClipState& state = states[queue[i]];
        if (LayerBusy(state.layer)) {
            ++i;
            continue;
        }
        // The index is not moved on, since the next entry has slid into this place. Entries for
        // other layers can start in the same pass, while those behind a clip that now occupies its
        // layer keep waiting.
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
        // A layer that is not busy may still have clips fading out or holding their last frame;
        // these are cut off here.
        StopOthers(state, PlayMode::StopSameLayer, 0.0f);
        Start(state, 1.0f);
    }
}

// Events in (from, to], and at `from` itself on a fresh start. Loop clips also pass the wrap;
// backwards and ping-pong playback call nothing.
void Animator::CollectEvents(ClipState& state, float from, float to) {
    if (!(to > from) || state.clip.wrap == WrapMode::PingPong) return;
    const float length = state.clip.length;
    auto collect = [&](float lo, float hi, bool inclusive) {
        for (const ClipEvent& e : state.clip.events)
            if ((inclusive ? e.time >= lo : e.time > lo) && e.time <= hi) fired.push_back(e.function);
    };
    // A loop that reaches its end is collected in two parts: with length 2, going from 1.8 to 2.1
    // takes events after 1.8 up to 2, then from 0 up to 0.1. The second part includes 0 because
    // the start itself was passed.
    if (state.clip.wrap == WrapMode::Loop && length > 0.0f && to >= length) {
        collect(from, length, state.fresh);
        collect(0.0f, std::fmod(to, length), true);
        return;
    }
    collect(from, to, state.fresh);
}

std::vector<std::string> Animator::TakeFiredEvents() {
    // The swap empties the pending list, so each event is handed out once, and the caller's list
    // is unaffected by what its handlers do to the Animator.
    std::vector<std::string> out;
    out.swap(fired);
    return out;
}

// The queue is looked at after all clips have advanced, so a follower starts in the same update in
// which its predecessor ends. It begins at its starting time and first advances in the next
// update.
void Animator::Update(float dt) {
    for (ClipState& state : states) {
        if (state.playing) Advance(state, dt);
    }
    StartQueued();
}

// Adds one clip's values, scaled by its weight, to the layer's sums. Position and scale count
// their weight per axis, so an axis without a channel takes nothing from this clip and does not
// dilute the others.
void Animator::Accumulate(const ClipState& state, Accumulator* out) const {
    const float t = WrapClipTime(state.clip.wrap, state.time, state.clip.length);
    const float w = state.weight;
    const std::vector<ClipChannel>& channels = state.clip.channels;
    auto eval = [&](int channel) { return channels[static_cast<size_t>(channel)].curve.Evaluate(t); };

    for (const BoundBone& bound : state.bound) {
        const size_t bone = static_cast<size_t>(bound.bone);
        if (!state.mask.empty() && !state.mask[bone]) continue;
        // Lists each bone once per layer, so Sample blends and clears only the bones that some
        // clip reached.
        if (!touchedStamp[bone]) {
            touchedStamp[bone] = 1;
            touched.push_back(bound.bone);
        }
        Accumulator& a = out[bone];
        for (int k = 0; k < 3; ++k) {
            if (const int c = bound.channel[k]; c != kNoChannel) {
                a.position[k] += w * eval(c);
                a.positionWeight[k] += w;
            }
            if (const int c = bound.channel[6 + k]; c != kNoChannel) {
                a.scale[k] += w * eval(c);
                a.scaleWeight[k] += w;
            }
        }
        if (bound.animatesRotation) {
            // Axes without a channel keep their bind angle. The rotation is then averaged as a
            // whole quaternion, with one weight for all three axes.
            glm::vec3 euler = bindEuler[bone];
            for (int k = 0; k < 3; ++k) {
                if (const int c = bound.channel[3 + k]; c != kNoChannel) euler[k] = eval(c);
            }
            const glm::quat q = QuatFromEuler(euler);
            glm::vec4 v(q.x, q.y, q.z, q.w);
            // A quaternion and its negative are the same rotation, yet summing the two would
            // cancel them out.
            if (glm::dot(a.rotation, v) < 0.0f) v = -v;  // same hemisphere, so the average is the short way
            a.rotation += w * v;
            a.rotationWeight += w;
        }
    }
}

// The working buffers are members reused between calls, though the method is const, so two calls
// on one Animator must not overlap.
void Animator::Sample(Pose& out) const {
    const std::vector<Bone>& bones = skeleton.Bones();
    out.locals.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) out.locals[i] = bones[i].bind;

    order.clear();
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].playing && states[i].weight > 0.0f) order.push_back(i);
    }
    // Brings the clips of a layer together for the loop below and keeps their order of addition
    // within it.
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return states[a].layer < states[b].layer; });
    sums.resize(bones.size());
    touchedStamp.resize(bones.size(), 0);

    for (size_t begin = 0; begin < order.size();) {
        const int layer = states[order[begin]].layer;
        size_t end = begin;
        touched.clear();
        for (; end < order.size() && states[order[end]].layer == layer; ++end) Accumulate(states[order[end]], sums.data());

        for (int bone : touched) {
            const size_t b = static_cast<size_t>(bone);
            Accumulator& a = sums[b];
            BoneTransform& local = out.locals[b];
            for (int k = 0; k < 3; ++k) {
                // The sum divided by its weight is the layer's average, and the weight, capped at
                // 1, says how far it replaces what lies below. One clip at weight 0.5 with value 4
                // over 2 gives 2 + (4 - 2) * 0.5 = 3; two clips at weight 1 with values 2 and 6
                // give 4.
                if (const float w = a.positionWeight[k]; w > 0.0f)
                    local.position[k] += (a.position[k] / w - local.position[k]) * std::min(w, 1.0f);
                if (const float w = a.scaleWeight[k]; w > 0.0f)
                    local.scale[k] += (a.scale[k] / w - local.scale[k]) * std::min(w, 1.0f);
            }
            // Rotations that nearly cancel leave a sum too short to normalize, so the bone keeps
            // the rotation from below.
            if (a.rotationWeight > 0.0f && glm::dot(a.rotation, a.rotation) > 1e-12f) {
                const glm::vec4 n = glm::normalize(a.rotation);
                // The sum stores w last, while this constructor takes it first.
                const glm::quat layerRotation(n.w, n.x, n.y, n.z);
                local.rotation = a.rotationWeight >= 1.0f ? layerRotation
                                                          : glm::slerp(local.rotation, layerRotation, a.rotationWeight);
            }
            // Both buffers must be cleared before the next layer, and for the next call, because
            // nothing else resets them.
            a = Accumulator{};
            touchedStamp[b] = 0;
        }
        begin = end;
    }
}

}  // namespace brv

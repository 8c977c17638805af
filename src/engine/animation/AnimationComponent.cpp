/*
 * Turns an object's descendants into a skeleton, hands its clips to an Animator, and copies the
 * sampled pose back to the objects each frame. Configure collects inline clips and the names of
 * library clips; Awake resolves those names, binds, and starts the automatic clip. Binding fills
 * the bone list, the animated flags and the Animator together, and all three share the skeleton's
 * bone index, so they must be rebuilt as one. The clip list and the mixing requests are kept
 * outside the Animator so that a rebind can replay them.
 */
#include "engine/animation/AnimationComponent.h"

#include "core/Log.h"
#include "engine/animation/ClipJson.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/templates/TemplateLibrary.h"
#include "engine/time/GameTime.h"

#include <nlohmann/json.hpp>

namespace brv {

// Library names are only noted here, and Awake looks them up. Inline clips are parsed at once, so
// a malformed one fails the configuration with the parser's message. Entries read before a failure
// stay in the lists.
bool AnimationComponent::Configure(const nlohmann::json& f, std::string* error) {
    if (auto list = f.find("clips"); list != f.end()) {
        if (!list->is_array()) {
            if (error) *error = "\"clips\" must be a list of clip names or clips";
            return false;
        }
        for (const auto& entry : *list) {
            if (entry.is_string()) {
                pendingLibraryClips.push_back({entry.get<std::string>(), {}});
            } else if (entry.is_object() && entry.contains("clip")) {
                const auto& name = entry["clip"];
                const auto as = entry.contains("as") ? entry["as"] : nlohmann::json(std::string());
                if (!name.is_string() || name.get_ref<const std::string&>().empty() || !as.is_string()) {
                    if (error) *error = "a library clip needs a \"clip\" name and a string \"as\"";
                    return false;
                }
                pendingLibraryClips.push_back({name.get<std::string>(), as.get<std::string>()});
            } else {
                std::string why;
                auto clip = ClipFromJson(entry, &why);
                if (!clip) {
                    if (error) *error = why;
                    return false;
                }
                clips.push_back(std::move(*clip));
            }
        }
    }
    FieldReader r(f, error);
    r.String("playAutomatically", playAutomatically, "a clip name");
    return r.Ok();
}

// Library clips are appended after the inline ones, and the Animator replaces a clip when another
// of the same name is added, so a library clip wins over an inline clip with its name. A missing
// library clip only logs a warning; the others still load.
void AnimationComponent::Awake() {
    if (TemplateLibrary* library = GetScene().Templates()) {
        for (const LibraryClip& entry : pendingLibraryClips) {
            if (const AnimationClip* clip = library->FindClip(entry.name)) {
                clips.push_back(*clip);
                // Renames this component's copy; the library's clip keeps its own name.
                if (!entry.as.empty()) clips.back().name = entry.as;
            } else {
                Log::Warning("animation on " + Object().Name() + ": no clip named " + entry.name);
            }
        }
    }
    pendingLibraryClips.clear();
    Bind();
    if (!playAutomatically.empty()) Play(playAutomatically);
}

// Builds a new Animator from the current children. Clips and mixing requests are carried over, but
// playing state, speeds, layers and weights belong to the old Animator and start afresh.
void AnimationComponent::Bind() {
    Skeleton skeleton;
    bones.clear();
    // Depth first, so a parent always comes before its children.
    struct Item {
        GameObject* object;
        int parent;
    };
    std::vector<Item> stack;
    // The object itself is not a bone: its direct children get parent -1. Pushing in reverse makes
    // the stack hand siblings back in their scene order.
    for (auto it = Object().Children().rbegin(); it != Object().Children().rend(); ++it) stack.push_back({*it, -1});
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        BoneTransform bind;
        bind.position = item.object->transform.LocalPosition();
        bind.rotation = item.object->transform.LocalRotation();
        bind.scale = item.object->transform.LocalScale();
        const int index = skeleton.AddBone(item.object->Name(), item.parent, bind);
        // Skipping here also leaves out everything below that part, since its children are never
        // pushed. It keeps the bone list aligned with the skeleton's indices too.
        if (index < 0) continue;  // a duplicate name: that part is not animated
        bones.push_back(item.object);
        const auto& children = item.object->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, index});
    }
    animator = std::make_unique<Animator>(std::move(skeleton));
    animated.assign(bones.size(), 0);
    for (const AnimationClip& clip : clips) {
        animator->AddClip(clip);
        for (const ClipChannel& channel : clip.channels) {
            const int b = animator->GetSkeleton().FindBone(channel.bone);
            if (b >= 0) animated[size_t(b)] = 1;
        }
    }
    // Mixing needs both the bones and the clips to exist, so it comes after the clip loop.
    for (const MixingRequest& m : mixing) animator->AddMixingTransform(m.clip, m.bone, m.recursive);
}

void AnimationComponent::Rebind() {
    Bind();
}

// Before Awake the clip is only stored, and Bind adds it later. Afterwards it goes to the live
// Animator as well, and its bones are marked first because the clip is moved away at the end.
bool AnimationComponent::AddClip(AnimationClip clip) {
    clips.push_back(clip);
    if (!animator) return true;
    for (const ClipChannel& channel : clip.channels) {
        const int b = animator->GetSkeleton().FindBone(channel.bone);
        if (b >= 0) animated[size_t(b)] = 1;
    }
    animator->AddClip(std::move(clip));
    return true;
}

bool AnimationComponent::AddClip(const std::string& libraryName) {
    TemplateLibrary* library = GetScene().Templates();
    const AnimationClip* clip = library ? library->FindClip(libraryName) : nullptr;
    return clip && AddClip(*clip);
}

// Order matters: clips advance, their events are delivered, and only then is the pose sampled, so
// a clip started by an event handler already shows in this frame.
void AnimationComponent::Animate() {
    if (!animator) return;
    animator->Update(GetScene().Time().DeltaTime());
    for (const std::string& function : animator->TakeFiredEvents()) Object().SendMessage(function);
    // Checked again because a message handler may have stopped the clips or rebuilt the Animator.
    if (!animator || !animator->IsPlayingAny()) return;  // the last pose stays
    animator->Sample(pose);
    for (size_t i = 0; i < bones.size(); ++i) {
        // The flag covers the bones of every added clip, not just the playing ones. A marked bone
        // that no playing clip drives is therefore written with its bind value.
        if (!animated[i]) continue;
        GameObject* bone = bones[i].Get();
        if (!bone) continue;
        const BoneTransform& t = pose.locals[i];
        bone->transform.SetLocal(t.position, t.rotation, t.scale);
    }
}

// This and the calls below forward to the Animator. Before Awake there is none, so they return
// false or 0, or do nothing.
bool AnimationComponent::Play(std::string_view name, PlayMode mode) { return animator && animator->Play(name, mode); }
bool AnimationComponent::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    return animator && animator->CrossFade(name, fadeLength, mode);
}
bool AnimationComponent::PlayQueued(std::string_view name) { return animator && animator->PlayQueued(name); }
void AnimationComponent::Stop(std::string_view name) {
    if (animator) animator->Stop(name);
}
void AnimationComponent::Stop() {
    if (animator) animator->StopAll();
}
bool AnimationComponent::IsPlaying(std::string_view name) const { return animator && animator->IsPlaying(name); }
bool AnimationComponent::IsPlaying() const { return animator && animator->IsPlayingAny(); }
void AnimationComponent::SetSpeed(std::string_view name, float speed) {
    if (animator) animator->SetSpeed(name, speed);
}
float AnimationComponent::GetSpeed(std::string_view name) const { return animator ? animator->GetSpeed(name) : 0.0f; }
void AnimationComponent::SetLayer(std::string_view name, int layer) {
    if (animator) animator->SetLayer(name, layer);
}
void AnimationComponent::SetTime(std::string_view name, float time) {
    if (animator) animator->SetTime(name, time);
}
bool AnimationComponent::AddMixingTransform(std::string_view name, std::string_view boneName, bool recursive) {
    // Recorded even when the call fails, so a request made before Awake, or for a bone attached
    // later, takes effect at the next bind.
    mixing.push_back({std::string(name), std::string(boneName), recursive});
    return animator && animator->AddMixingTransform(name, boneName, recursive);
}

GameObject* AnimationComponent::Bone(std::string_view name) const {
    if (!animator) return nullptr;
    const int b = animator->GetSkeleton().FindBone(name);
    return b >= 0 ? bones[size_t(b)].Get() : nullptr;
}

}  // namespace brv

#pragma once
// Plays named clips on a model: the object's descendants are the bones, found by name.
// Clips come from the scene data's clip library ("clips": ["run", "jump"]), from the library
// under a name of this model's own ({"clip": "gork_run", "as": "run"}), or inline.
// Sampling runs once a frame after Update, and writes only the bones its clips animate, so
// code that moves other children keeps its changes. Clip events reach the model's object as
// messages (OnMessage with the event's function name), right after the clips advance.
#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace brv {

class GameObject;

class AnimationComponent : public Component {
public:
    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void Animate() override;

    // Rebuilds the skeleton from the current children (after attaching or removing parts).
    void Rebind();
    bool AddClip(AnimationClip clip);
    bool AddClip(const std::string& libraryName);  // from the scene data's clip library
    bool HasClip(std::string_view name) const { return animator && animator->HasClip(name); }

    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    bool CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    bool PlayQueued(std::string_view name);
    void Stop(std::string_view name);
    void Stop();  // every clip
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;  // any clip
    void SetSpeed(std::string_view name, float speed);
    float GetSpeed(std::string_view name) const;
    void SetLayer(std::string_view name, int layer);
    void SetTime(std::string_view name, float time);
    bool AddMixingTransform(std::string_view name, std::string_view boneName, bool recursive = true);

    GameObject* Bone(std::string_view name) const;
    Animator* GetAnimator() const { return animator.get(); }

private:
    void Bind();
    std::unique_ptr<Animator> animator;
    std::vector<Handle<GameObject>> bones;  // by skeleton index
    std::vector<uint8_t> animated;          // bones some clip drives
    std::vector<AnimationClip> clips;       // kept for rebinding
    struct LibraryClip {
        std::string name, as;  // `as` empty: the library's name
    };
    std::vector<LibraryClip> pendingLibraryClips;
    struct MixingRequest {
        std::string clip, bone;
        bool recursive;
    };
    std::vector<MixingRequest> mixing;
    std::string playAutomatically;
    Pose pose;
};

}  // namespace brv

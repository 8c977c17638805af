#pragma once
// Scene components that start sounds: a triggered sound with delay and repeat, a volume that
// may speak a knight phrase, and a volume that may speak the slide phrase.
#include "engine/scene/Component.h"
#include "engine/time/Task.h"

#include <string>
#include <vector>

namespace brv {

class PlayTriggerSound : public Component {
public:
    std::string SoundToPlay;
    bool Loop = false;
    float LoopInterval = 5.0f;
    float Delay = 0.0f;
    bool Triggered = false;
    bool BegunPlaying = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Update() override;
    void Play();

private:
    Task Repeat();
    void PlayNow();
};

class SoundTrigger : public Component {
public:
    std::vector<std::string> KnightPhrases;
    bool PlayOnKnightEnter = false;
    bool PlayOnKnightRagdollEnter = false;
    bool StopPreviousVoiceover = false;
    float ChanceOfSoundPlaying = 1.0f;
    bool PlaySound = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void OnEnable() override { PlaySound = false; }
    void OnTriggerEnter(Collider& other) override;
};

class SlideSoundTrigger : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace brv

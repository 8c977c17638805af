/*
 * Starts sounds from scene events. One component is told to play, waits out an optional delay in
 * its per-frame update, then uses either a named clip or the audio source on its own object. The
 * two volumes react to a collider entering, check what its object carries, and ask for a spoken
 * phrase.
 */
#include "services/SoundTriggers.h"

#include "core/Log.h"
#include "core/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "engine/time/TaskScheduler.h"
#include "knight/CharTrigger.h"
#include "knight/Character.h"
#include "knight/RagdollAfterEffects.h"
#include "services/AudioManager.h"

#include <nlohmann/json.hpp>

namespace brv {

bool PlayTriggerSound::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("SoundToPlay", SoundToPlay);
    r.Bool("Loop", Loop);
    r.Float("LoopInterval", LoopInterval);
    r.Float("Delay", Delay);
    // Repeat waits this long between plays in an endless loop, so zero and negative intervals are
    // refused.
    if (LoopInterval <= 0.0f) {
        if (error) *error = "LoopInterval must be positive";
        return false;
    }
    return r.Ok();
}

void PlayTriggerSound::Play() {
    Triggered = true;
    if (Delay > 0.0f) return;  // the count-down plays it
    PlayNow();
}

// A named clip wins: it plays at this object's position and Loop is not consulted. Only without a
// name does the object's own audio source count, and then Loop hands over to Repeat.
void PlayTriggerSound::PlayNow() {
    BegunPlaying = true;
    if (!SoundToPlay.empty()) {
        AudioManager::PlayAt(SoundToPlay, GetTransform().Position());
        return;
    }
    AudioSource* own = Object().GetComponent<AudioSource>();
    if (!own) {
        Log::Error("No audio source on " + Object().Name());
        return;
    }
    if (Loop) GetScene().Tasks().Start(this, Repeat());
    else own->Play();
}

Task PlayTriggerSound::Repeat() {
    for (;;) {
        if (AudioSource* own = Object().GetComponent<AudioSource>()) own->Play();
        co_await WaitSeconds(LoopInterval);
    }
}

void PlayTriggerSound::Update() {
    // The count-down runs only while there is a delay left, so a sound without one plays
    // once per trigger and a delayed one once its delay has passed in game time.
    if (!Triggered || BegunPlaying || Delay <= 0.0f) return;
    // With Delay 0.5 and frames of 0.25 s, the second update reaches 0 and plays; BegunPlaying
    // then closes the check above.
    Delay -= GetScene().Time().DeltaTime();
    if (Delay <= 0.0f) PlayNow();
}

bool SoundTrigger::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.Strings("KnightPhrases", KnightPhrases);
    r.Bool("PlayOnKnightEnter", PlayOnKnightEnter);
    r.Bool("PlayOnKnightRagdollEnter", PlayOnKnightRagdollEnter);
    r.Bool("StopPreviousVoiceover", StopPreviousVoiceover);
    r.Float("ChanceOfSoundPlaying", ChanceOfSoundPlaying);
    if (ChanceOfSoundPlaying < 0.0f || ChanceOfSoundPlaying > 1.0f) {
        if (error) *error = "ChanceOfSoundPlaying must be between 0 and 1";
        return false;
    }
    return r.Ok();
}

void SoundTrigger::OnTriggerEnter(Collider& other) {
    PlaySound = false;
    const GameObject& o = other.Object();
    if (PlayOnKnightEnter && o.Carries<CharTrigger>()) PlaySound = true;
    if (PlayOnKnightRagdollEnter && o.Carries<RagdollAfterEffects>()) PlaySound = true;
    if (!PlaySound) return;
    // Silencing comes before the phrase list and the chance are looked at, so a volume without
    // phrases, or one that loses the draw, still stops the voice.
    if (StopPreviousVoiceover)
        if (AudioManager* audio = AudioManager::Instance) audio->StopVoice();
    if (KnightPhrases.empty()) return;
    if (CosmeticRandom().Range(0.0f, 1.0f) <= ChanceOfSoundPlaying)
        AudioManager::Play(KnightPhrases[size_t(CosmeticRandom().Range(0, int(KnightPhrases.size())))]);
}

void SlideSoundTrigger::OnTriggerEnter(Collider& other) {
    Character* knight = Character::SharedInstance;
    if (!knight || !other.Object().Carries<CharTrigger>() || !knight->isSliding()) return;
    knight->SlidePhrase();
}


}  // namespace brv

/*
 * Plays sounds by name through AudioManager and checks which source takes them, at what pitch and
 * volume, and when a request is dropped. The fixture builds a small scene of audio sources on a
 * silent device, and the tests read results from those sources, from the device's play history or
 * from LastVoiceOver. Time moves only when a test advances it: Frame drives the clock, the scene
 * and the device together, while the trigger volume test uses fixed physics steps. The static Play
 * calls reach the manager that the fixture configured.
 */
#include "core/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameTime.h"
#include "services/AudioManager.h"
#include "services/SoundTriggers.h"
#include "support/OneSecondClips.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsScene.h"
#include "knight/CharTrigger.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

// Every name is a one-second clip on the silent device.
using FakeLibrary = testing::OneSecondClips;

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the audio device and the sound library are supplied; the services between them stay
        // null.
        scene.SetServices({&device, nullptr, nullptr, nullptr, nullptr, &library});
        scene.BeginBatch();
        GameObject* root = scene.CreateObject("Audio");
        for (const char* n : {"OneShot", "Coin", "JellyBit", "Music", "Voice"})
            scene.CreateObject(n, root)->AddComponent<AudioSource>();
        // These volumes are set before the manager is configured, as later checks expect it to
        // work from each source's own starting volume.
        root->FindChild("Coin")->GetComponent<AudioSource>()->volume = 0.8f;
        root->FindChild("Music")->GetComponent<AudioSource>()->clip = "dungeon_music";
        GameObject* torch = scene.CreateObject("Torch");
        torch->AddComponent<AudioSource>()->volume = 0.4f;
        audio = root->AddComponent<AudioManager>();
        std::string error;
        // ClipVolumes is matched to SoundClips by position and is shorter on purpose: pause gets
        // 0.5, coin_pickup_wav 1.0 and gem_pickup 0.9, while the last two have no entry. "twice"
        // stands in both the clip and the voice-over lists to test which one wins.
        ASSERT_TRUE(audio->Configure(
            {{"OneShotSoundSource", "Audio/OneShot"}, {"CoinPickup", "Audio/Coin"}, {"JellyBit", "Audio/JellyBit"},
             {"MusicAudioSource", "Audio/Music"}, {"VoiceOverAudioSlot", "Audio/Voice"}, {"MusicEnabled", true},
             {"InstancesWith3DSound", {"Torch"}},
             {"SoundClips", {"pause", "coin_pickup_wav", "gem_pickup", "jellycube_bits", "twice"}},
             {"ClipVolumes", {0.5, 1.0, 0.9}},
             {"VoiceOvers", {"Game_Start_01", "Game_Start_02", "twice"}}},
            &error));
        scene.EndBatch();
    }
    // The scene updates before the device moves on, so a sound started in the update also plays
    // for this frame. The device gets the unscaled seconds, so clips run on even when the time
    // scale is 0.
    void Frame(double seconds) {
        scene.Time().BeginFrame(seconds);
        scene.UpdateStep();
        device.Update(float(seconds));
    }
    AudioSource* Source(const char* name) { return scene.FindAny(std::string("Audio/") + name)->GetComponent<AudioSource>(); }

    SilentAudioDevice device;
    // The library is built from the device and the scene holds pointers to both, so the
    // declaration order makes the scene go first when the fixture is destroyed.
    FakeLibrary library{device};
    Scene scene;
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, CoinPitchLadderClimbsAndFallsBack) {
    // Each coin raises the pitch by 0.01 from a base of 0.6, giving 0.61 for the first and 0.70
    // for the tenth, as long as the coins follow closely.
    for (int i = 1; i <= 10; ++i) {
        AudioManager::Play("coin_pickup_wav");
        EXPECT_NEAR(Source("Coin")->pitch, 0.6f + 0.01f * i, 1e-4f) << i;
        Frame(0.04);
    }
    EXPECT_NEAR(Source("Coin")->pitch, 0.70f, 1e-4f);
    EXPECT_NEAR(Source("Coin")->volume, 0.8f, 1e-5f);  // its own volume, not the clip's
    // With the last 0.04 frame this leaves 0.54 s without a coin, enough for the ladder to start
    // over at 0.61.
    Frame(0.25);
    Frame(0.25);
    AudioManager::Play("coin_pickup_wav");
    EXPECT_NEAR(Source("Coin")->pitch, 0.61f, 1e-4f);
    // A gem between coins keeps the ladder climbing, at its own normal pitch.
    Frame(0.1);
    // The gem takes the 0.62 rung without sounding it, which is why the next coin is at 0.63.
    AudioManager::Play("gem_pickup");
    Frame(0.1);
    AudioManager::Play("coin_pickup_wav");
    EXPECT_NEAR(Source("Coin")->pitch, 0.63f, 1e-4f);
    // The coin played last is the newest record, so the gem is the one before it.
    const PlayRecord& gem = device.History()[device.History().size() - 2];
    EXPECT_EQ(gem.bufferName, "gem_pickup");
    EXPECT_FLOAT_EQ(gem.pitch, 1.0f);
    EXPECT_NEAR(gem.volume, 0.9f, 1e-5f);
}

TEST_F(AudioManagerTest, VoiceOverRules) {
    audio->VoiceoversEnabled = false;
    AudioManager::Play("Game_Start_01");  // muted, but it still counts as the last line
    audio->VoiceoversEnabled = true;
    // The name equals the last line, so it is refused as a repeat although it was never heard.
    AudioManager::Play("Game_Start_01");
    EXPECT_FALSE(Source("Voice")->IsPlaying());
    AudioManager::Play("Game_Start_02");
    EXPECT_TRUE(Source("Voice")->IsPlaying());
    AudioManager::Play("Game_Start_01");  // the channel is busy: dropped
    EXPECT_EQ(audio->LastVoiceOver, "Game_Start_02");
    // Longer than the one-second clip, so the voice channel is free again.
    Frame(1.1);
    EXPECT_FALSE(Source("Voice")->IsPlaying());
    // A name in both banks is a voice-over.
    AudioManager::Play("twice");
    EXPECT_EQ(audio->LastVoiceOver, "twice");
    EXPECT_EQ(Source("Voice")->clip, "twice");
}

TEST_F(AudioManagerTest, MissingClipsAndShortVolumeLists) {
    MemoryLogSink log;
    AudioManager::Play("no_such_clip");
    EXPECT_TRUE(log.Contains("MISSING SOUND CLIP: no_such_clip"));
    // "twice" and "jellycube_bits" have no volume in the list: they play at 1.
    device.ClearHistory();
    AudioManager::Play("pause");
    ASSERT_EQ(device.History().size(), 1u);
    EXPECT_NEAR(device.History()[0].volume, 0.5f, 1e-5f);
    AudioManager::Play("jellycube_bits");
    // Pitch and volume of this sound are checked as ranges because no single value is promised.
    EXPECT_GE(Source("JellyBit")->pitch, 0.7f);
    EXPECT_LE(Source("JellyBit")->pitch, 1.3f);
    EXPECT_LE(Source("JellyBit")->volume, 1.0f);
    EXPECT_GE(Source("JellyBit")->volume, 0.5f);
}

TEST_F(AudioManagerTest, VolumesFollowTheSettings) {
    audio->MusicVolume = 0.5f;
    audio->UpdateSoundVolumes();
    // The music source plays at 0.15 of the setting: 0.5 gives 0.075 and 1.0 gives 0.15.
    EXPECT_NEAR(Source("Music")->volume, 0.075f, 1e-6f);
    audio->MusicVolume = 1.0f;
    // Sound volume silences voice and torch but must leave the music level alone.
    audio->SoundVolume = 0.0f;
    audio->UpdateSoundVolumes();
    EXPECT_NEAR(Source("Music")->volume, 0.15f, 1e-6f);
    EXPECT_EQ(Source("Voice")->volume, 0.0f);
    AudioSource* torch = scene.FindAny("Torch")->GetComponent<AudioSource>();
    EXPECT_EQ(torch->volume, 0.0f);
    // The torch is at 0 by now, so scaling its current volume would keep it silent. Reaching 0.4 *
    // 0.5 = 0.2 needs the starting volume to be remembered.
    audio->SoundVolume = 0.5f;
    audio->UpdateSoundVolumes();
    EXPECT_NEAR(torch->volume, 0.2f, 1e-6f);  // its own starting volume times the setting
}

TEST_F(AudioManagerTest, MusicAndVoicePauseAndResume) {
    audio->PlayMusic();
    EXPECT_TRUE(Source("Music")->IsPlaying());
    AudioManager::Play("Game_Start_02");
    audio->PauseMusic();
    audio->PauseVoice();
    EXPECT_FALSE(Source("Music")->IsPlaying());
    EXPECT_FALSE(Source("Voice")->IsPlaying());
    Frame(2.0);  // paused voices do not run out
    // PlayMusic also resumes paused music, whereas the voice has its own call for that.
    audio->PlayMusic();
    audio->UnPauseVoice();
    EXPECT_TRUE(Source("Music")->IsPlaying());
    EXPECT_TRUE(Source("Voice")->IsPlaying());
    audio->StopMusic();
    audio->StopVoice();
    EXPECT_FALSE(Source("Music")->IsPlaying());
    EXPECT_FALSE(Source("Voice")->IsPlaying());
    // Switching music off never starts or stops anything by itself.
    audio->ToggleMusicEnabled();
    // MusicEnabled began as true, so the single toggle has turned it off and this request is
    // ignored.
    audio->PlayMusic();
    EXPECT_FALSE(Source("Music")->IsPlaying());
}

TEST_F(AudioManagerTest, TriggerSoundPlaysOncePerTriggerAndWaitsOutItsDelay) {
    GameObject* bell = scene.CreateObject("Bell");
    PlayTriggerSound* now = bell->AddComponent<PlayTriggerSound>();
    now->SoundToPlay = "pause";
    device.ClearHistory();
    now->Play();
    for (int i = 0; i < 5; ++i) Frame(0.02);
    EXPECT_EQ(device.History().size(), 1u);  // not again on the next frame

    PlayTriggerSound* later = scene.CreateObject("Gong")->AddComponent<PlayTriggerSound>();
    later->SoundToPlay = "pause";
    later->Delay = 2.0f;
    device.ClearHistory();
    scene.Time().SetTimeScale(0.0f);
    later->Play();
    // This is 4 s of frames, twice the delay, so a delay counted in real time would have fired.
    for (int i = 0; i < 200; ++i) Frame(0.02);  // paused: the delay stands still
    EXPECT_TRUE(device.History().empty());
    scene.Time().SetTimeScale(1.0f);
    // 98 frames make 1.96 s, just short of the delay; four more reach 2.04 s. The margin on both
    // sides absorbs rounding in the summed frame times.
    for (int i = 0; i < 98; ++i) Frame(0.02);
    EXPECT_TRUE(device.History().empty());
    for (int i = 0; i < 4; ++i) Frame(0.02);
    EXPECT_EQ(device.History().size(), 1u);
}

TEST_F(AudioManagerTest, PhraseTriggerSpeaksOnlyForTheKnight) {
    GameObject* volume = scene.CreateObject("PhraseVolume");
    Collider* box = volume->AddComponent<Collider>();
    box->isTrigger = true;
    box->size = {4, 4, 4};
    box->Refresh();
    SoundTrigger* trigger = volume->AddComponent<SoundTrigger>();
    trigger->PlayOnKnightEnter = true;
    // With a single phrase in the list the spoken line is known beforehand.
    trigger->KnightPhrases = {"Game_Start_01"};
    // The walker starts outside the box, so moving to the origin is a real entry, and it ends
    // outside again. Physics steps run at each stop so that the overlap is noticed. The crate is
    // therefore out of the box before the knight walks in.
    auto walkIn = [&](GameObject* walker) {
        walker->transform.SetLocalPosition({0, 0, -10});
        for (int i = 0; i < 2; ++i) scene.FixedStep();
        walker->transform.SetLocalPosition({0, 0, 0});
        for (int i = 0; i < 2; ++i) scene.FixedStep();
        walker->transform.SetLocalPosition({0, 0, 10});
        for (int i = 0; i < 2; ++i) scene.FixedStep();
    };
    GameObject* crate = scene.CreateObject("Crate");
    crate->AddComponent<Collider>();
    walkIn(crate);
    EXPECT_TRUE(audio->LastVoiceOver.empty());
    GameObject* knight = scene.CreateObject("KnightTrigger");
    knight->AddComponent<Collider>();
    // CharTrigger is the component the crate lacks, and it is what marks the walker as the knight.
    knight->AddComponent<CharTrigger>();
    walkIn(knight);
    EXPECT_EQ(audio->LastVoiceOver, "Game_Start_01");
}

}  // namespace
}  // namespace brv

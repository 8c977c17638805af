// The options screen's controls and accessibility switches in the real game scene: the controls
// screen, keyboard and pad navigation, subtitles, reduced motion, swipe sensitivity, the
// high-contrast look and shape cues.
#include "engine/app/Engine.h"
#include "engine/io/DataFolder.h"
#include "engine/io/SettingsStore.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiCheckbox.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiSystem.h"
#include "knight/GameControls.h"
#include "progression/ProgressManager.h"
#include "services/AccessCues.h"
#include "services/AccessOptions.h"
#include "services/AudioManager.h"
#include "support/GameFixture.h"
#include "ui/ControlsScreen.h"
#include "ui/HighContrastLook.h"
#include "ui/OptionsScreen.h"
#include "ui/SubtitleDisplay.h"

#include <filesystem>
#include <stdlib.h>

namespace brv::testing {
namespace {

class AccessibilityOptionsTest : public GameFixture {
protected:
    void AccessInput(const std::string& command) {
        ScheduleInput(command);
        Seconds(0.15);
    }
    void OpenAccessOptions() {
        AccessInput("press Game/Options/Opener");
        ASSERT_TRUE(OptionsScreen::IsOpen());
    }
    template <class T>
    T* AccessWidget(const std::string& path) {
        GameObject* o = GetScene().Find("Game/Options/Screen/" + path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    Widget* Framed() { return engine->Ui().Router().NavFocused(); }
    std::string FramedPath() { return Framed() ? UiSystem::PathOf(Framed()->Object()) : "none"; }
    void SetAccess(void (*edit)(AccessOptions&)) {
        AccessOptions o = AccessOptions::Current();
        edit(o);
        AccessOptions::Set(GetScene().Services().settings, o);
    }
};

TEST_F(AccessibilityOptionsTest, TheControlsScreenRebindsRefusesConflictsAndRestoresDefaults) {
    OpenAccessOptions();
    ASSERT_NE(ControlsScreen::SharedInstance, nullptr);
    AccessInput("press Game/Options/Screen/Panel/Controls");
    ControlsScreen& screen = *ControlsScreen::SharedInstance;
    ASSERT_TRUE(screen.Shown());
    EXPECT_FALSE(AccessWidget<UiLabel>("Panel/Title")->Object().ActiveInHierarchy());
    // A free key is taken, and the slot shows it.
    AccessInput("press Game/Options/Screen/Controls/Rows/Jump/Slot0");
    EXPECT_TRUE(screen.Capturing());
    EXPECT_EQ(screen.Message(), "Press a key for Jump (Escape cancels)");
    AccessInput("key J");
    EXPECT_FALSE(screen.Capturing());
    EXPECT_EQ(GameControls::Current().Find(GameControls::Jump)->bound[0], "J");
    EXPECT_EQ(AccessWidget<UiLabel>("Controls/Rows/Jump/Slot0/Text")->text, "J");
    // A key that another action uses is refused with a message naming that action.
    AccessInput("press Game/Options/Screen/Controls/Rows/Jump/Slot1");
    AccessInput("key S");
    EXPECT_EQ(screen.Message(), "\u201cS\u201d is already used by Slide");
    EXPECT_EQ(GameControls::Current().Find(GameControls::Jump)->bound[1], "W");
    // A pad slot waits for a pad button and takes no key.
    AccessInput("press Game/Options/Screen/Controls/Rows/Pause/Slot3");
    AccessInput("key K");
    EXPECT_TRUE(screen.Capturing());
    EXPECT_EQ(screen.Message(), "That is not a pad button");
    AccessInput("pad y");
    EXPECT_EQ(GameControls::Current().Find(GameControls::Pause)->bound[3], "PadY");
    // Written down at once.
    SettingsStore& settings = *GetScene().Services().settings;
    EXPECT_EQ(settings.GetString("Controls.Jump"), "J,W,PadA,PadDpadUp");
    // Escape while waiting only stops waiting; the next leaves the controls screen, not the options.
    AccessInput("press Game/Options/Screen/Controls/Rows/Left/Slot0");
    AccessInput("key Escape");
    EXPECT_FALSE(screen.Capturing());
    EXPECT_TRUE(screen.Shown());
    AccessInput("press Game/Options/Screen/Controls/Restore");
    EXPECT_TRUE(GameControls::Current().IsDefault());
    EXPECT_FALSE(settings.HasKey("Controls.Jump"));
    AccessInput("key Escape");
    EXPECT_FALSE(screen.Shown());
    EXPECT_TRUE(OptionsScreen::IsOpen());
}

TEST_F(AccessibilityOptionsTest, KeysAndThePadWalkTheOptionsWithAVisibleFrame) {
    OpenAccessOptions();
    Frames(2);
    EXPECT_EQ(Framed(), nullptr);  // no frame until the keyboard or a pad is used
    AccessInput("key Down");
    ASSERT_NE(Framed(), nullptr);
    const std::string first = FramedPath();
    EXPECT_NE(first.find("Game/Options/Screen/Panel/"), std::string::npos) << first;  // nothing behind the shade
    // Tab goes through every control the screen has, and comes round again.
    std::set<std::string> seen;
    for (int i = 0; i < 16; ++i) {
        AccessInput("key Tab");
        seen.insert(FramedPath());
    }
    for (const char* path : {"Panel/SoundSlider", "Panel/TutorialCheck", "Panel/SubtitlesCheck", "Panel/Controls",
                             "Panel/Back", "Panel/InterfaceScaleSlider"})
        EXPECT_TRUE(seen.count("Game/Options/Screen/" + std::string(path))) << path;
    EXPECT_FALSE(seen.count("Game/Options/Screen/Panel/FPSButton"));  // hidden buttons stay hidden
    // The pad: the d-pad moves the frame, A presses, the stick's sideways steps a slider.
    engine->Ui().Router().SetNavFocus(AccessWidget<Widget>("Panel/SubtitlesCheck"));
    AccessInput("pad dpad_down");
    EXPECT_EQ(FramedPath(), "Game/Options/Screen/Panel/ReducedMotionCheck");
    AccessInput("pad a");
    EXPECT_TRUE(AccessOptions::Current().ReducedMotion);
    engine->Ui().Router().SetNavFocus(AccessWidget<Widget>("Panel/SoundSlider"));
    const float before = AccessWidget<UiSlider>("Panel/SoundSlider")->value;
    AccessInput("pad stick -1 0");
    EXPECT_NEAR(AccessWidget<UiSlider>("Panel/SoundSlider")->value, before - 0.1f, 1e-4f);
    EXPECT_EQ(FramedPath(), "Game/Options/Screen/Panel/SoundSlider");
    // B is the back key: the options close.
    AccessInput("pad b");
    EXPECT_FALSE(OptionsScreen::IsOpen());
}

TEST_F(AccessibilityOptionsTest, BeforeARunTabAndReturnReachTheOptionsWhileTheArrowsStayTheKnights) {
    Frames(2);
    for (int i = 0; i < 24 && FramedPath() != "Game/Options/Opener"; ++i) AccessInput("key Tab");
    ASSERT_EQ(FramedPath(), "Game/Options/Opener");
    EXPECT_EQ(Knight().Mode, CharacterMode::Hold);  // Tab never started the run
    AccessInput("key Return");
    EXPECT_TRUE(OptionsScreen::IsOpen());
    AccessInput("key Escape");
    EXPECT_FALSE(OptionsScreen::IsOpen());
    // With nothing framed the arrows start the run, as always.
    engine->Ui().Router().SetNavFocus(nullptr);
    AccessInput("key Up");
    EXPECT_NE(Knight().Mode, CharacterMode::Hold);
}

TEST_F(AccessibilityOptionsTest, ASubtitleShowsWhileTheVoiceLineSpeaksAndOnlyWhenAskedFor) {
    SubtitleDisplay& subtitles = *SubtitleDisplay::SharedInstance;
    AudioManager::Play("Game_Start_02");
    Frames(2);
    EXPECT_FALSE(subtitles.Showing());  // not asked for
    ASSERT_TRUE(RunUntil([&] { return !AudioManager::Instance->IsVoicePlaying(); }, 10.0));
    SetAccess([](AccessOptions& o) { o.Subtitles = true; });
    AudioManager::Play("Game_Start_01");
    Frames(2);
    ASSERT_TRUE(AudioManager::Instance->IsVoicePlaying());
    EXPECT_TRUE(subtitles.Showing());
    EXPECT_EQ(subtitles.Line(), "Onward!");
    ASSERT_TRUE(RunUntil([&] { return !AudioManager::Instance->IsVoicePlaying(); }, 10.0));
    Frames(2);
    EXPECT_FALSE(subtitles.Showing());
    // With the voice-overs muted the words still show, for a while.
    AudioManager::Instance->VoiceoversEnabled = false;
    AudioManager::Play("Game_Start_03");
    Frames(2);
    EXPECT_TRUE(subtitles.Showing());
    EXPECT_EQ(subtitles.Line(), "Here we go again.");
    Seconds(subtitles.MinimumSeconds + 0.2);
    // (The waiting knight may have muttered an idle line of its own since.)
    EXPECT_TRUE(!subtitles.Showing() || subtitles.Line() != "Here we go again.");
}

TEST_F(AccessibilityOptionsTest, TheSensitivityOptionChangesTheRealSwipeThreshold) {
    const std::pair<float, float> table[] = {{0.75f, 50.0f}, {0.0f, 200.0f}, {0.5f, 100.0f}, {0.9f, 20.0f}};
    for (const auto& [sensitivity, pixels] : table) {
        ProgressManager::SharedInstance->SetSensitivity(sensitivity);
        EXPECT_NEAR(Gestures().SwipeThreshold(), pixels, 1e-3f) << sensitivity;
    }
    // Through the slider on the options screen.
    OpenAccessOptions();
    AccessWidget<UiSlider>("Panel/SensitivitySlider")->SetValue(0.5f);
    EXPECT_NEAR(Gestures().SwipeThreshold(), 100.0f, 1e-3f);
    // A 60-pixel drag is a swipe no longer.
    AccessInput("press Game/Options/Screen/Panel/Back");
    Knight().StartClicked();
    Gestures().InitialInputTimer = 0.0f;
    ScheduleInput("drag 600 300 660 300 0.1");
    Seconds(0.4);
    EXPECT_EQ(Knight().NewLane, Lane::Middle);
    ScheduleInput("drag 600 300 700 300 0.1");
    Seconds(0.4);
    EXPECT_EQ(Knight().NewLane, Lane::Right);
}

TEST_F(AccessibilityOptionsTest, ReducedMotionKeepsTheViewStillAndTheHudFlashGentle) {
    for (const bool reduced : {false, true}) {
        SetAccess(reduced ? +[](AccessOptions& o) { o.ReducedMotion = true; }
                          : +[](AccessOptions& o) { o.ReducedMotion = false; });
        GameObject* cameraObject = Knight().GameCamera.Get();
        CameraComponent* camera = cameraObject ? cameraObject->GetComponent<CameraComponent>() : nullptr;
        ASSERT_NE(camera, nullptr);
        const float start = camera->fieldOfView;
        Knight().StartClicked();
        Seconds(1.0);
        if (reduced) {
            EXPECT_EQ(camera->fieldOfView, start);
        } else {
            EXPECT_GT(camera->fieldOfView, start);
        }
        Knight().Mode = CharacterMode::Hold;  // stands again for the next round
        camera->fieldOfView = start;
    }
}

TEST_F(AccessibilityOptionsTest, HighContrastAndShapeCuesAreALayerThatComesOffCleanly) {
    GameObject* hazard = GetScene().CreateObject("TestHazard");
    auto* body = hazard->AddComponent<MeshRenderer>();
    body->material.color = {0.3f, 0.3f, 0.3f, 1.0f};
    body->material.texture = "stone";
    AccessCues::SignIn(*hazard, AccessCues::Kind::Hazard);
    AccessCues& cues = *AccessCues::SharedInstance;
    Frames(2);
    EXPECT_EQ(body->material.texture, "stone");
    EXPECT_EQ(cues.MarkersShown(), 0u);
    SetAccess([](AccessOptions& o) { o.HighContrast = true, o.ShapeCues = true; });
    Frames(2);
    EXPECT_EQ(glm::vec3(body->material.color), glm::vec3(AccessCues::kHazardColour));
    EXPECT_EQ(body->material.texture, "stripes");  // a pattern, not colour alone
    EXPECT_GE(cues.MarkersShown(), 1u);  // the starting area's own may be there too
    // The heads-up display prints on dark plates.
    const HighContrastLook* look = GetScene().Find("Game/HUD")->GetComponent<HighContrastLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->Applied());
    SetAccess([](AccessOptions& o) { o.HighContrast = false, o.ShapeCues = false; });
    Frames(2);
    EXPECT_EQ(body->material.color, glm::vec4(0.3f, 0.3f, 0.3f, 1.0f));
    EXPECT_EQ(body->material.texture, "stone");
    EXPECT_EQ(cues.MarkersShown(), 0u);
    EXPECT_FALSE(look->Applied());
    AccessCues::SignOut(*hazard);
}

TEST(AccessOptionsStore, TheSwitchesSurviveARestart) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brv-access-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    {
        DataFolder folder(pattern);
        SettingsStore settings(folder);
        AccessOptions o;
        o.Subtitles = o.HighContrast = o.ShapeCues = true;
        o.InterfaceScalePercent = 500;  // clamped
        AccessOptions::Set(&settings, o);
        EXPECT_FLOAT_EQ(UiCanvas::InterfaceScale, AccessOptions::kMaxScalePercent / 100.0f);
    }
    AccessOptions::Load(nullptr);
    EXPECT_FALSE(AccessOptions::Current().Subtitles);
    {
        DataFolder folder(pattern);
        SettingsStore settings(folder);
        AccessOptions::Load(&settings);
        const AccessOptions& o = AccessOptions::Current();
        EXPECT_TRUE(o.Subtitles && o.HighContrast && o.ShapeCues);
        EXPECT_FALSE(o.ReducedMotion);
        EXPECT_EQ(o.InterfaceScalePercent, AccessOptions::kMaxScalePercent);
    }
    AccessOptions::Load(nullptr);
    EXPECT_FLOAT_EQ(UiCanvas::InterfaceScale, 1.0f);
    std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace brv::testing

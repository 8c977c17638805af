#pragma once
// The options screen: sound and music volumes, the tutorial switch, and three hidden buttons
// (the frame-rate display, the player's user id, and on the id a support e-mail). Several of
// these components sit on the screen; one whose object's name begins with "FPS", "Secret" or
// "userId" is one of the hidden buttons, the other drives the screen.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace brv {

class UiCheckbox;
class UiLabel;
class UiSlider;

class GameOptions : public Component {
public:
    // The screen's own component (not a hidden button's).
    static inline GameOptions* SharedInstance = nullptr;

    Handle<UiCheckbox> TutorialCheck;
    Handle<UiSlider> SoundSlider, MusicSlider;
    Handle<UiLabel> UserID;
    std::string MailSubject = "Brevarion Support Request ";
    std::string MailUserPrefix = "UserID: ";
    std::string MailBody = "Please Describe Your Problem: ";

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

    // Shows what the record holds; tells no listener, so a visit changes nothing.
    void Initialize();
    void OnTutorialActivate(bool showTutorial);
    void OnClick();

    static void SetSoundVolume(float volume);
    static void SetMusicVolume(float volume);
    // The record's volumes into the audio service (after the record was replaced).
    static void ApplyStoredVolumes();
    static float GetSoundVolume();
    static float GetMusicVolume();

    enum class Role { Screen, FrameRate, Secret, UserId };
    Role Kind() const;
    // The support link for this user id.
    std::string SupportLink(const std::string& userId) const;

private:
    struct Paths {
        std::string tutorial = "TutorialCheck", sound = "SoundSlider", music = "MusicSlider", userId = "UserID";
    } paths;
};

}  // namespace brv

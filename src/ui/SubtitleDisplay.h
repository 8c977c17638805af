#pragma once
// Subtitles: while the knight speaks a line or the tutorial a prompt, the text table's words
// for it ("subtitle." and the clip's name) show at the bottom of the screen, when the player
// has asked for them. It watches the voice channel, so every way of speaking is covered.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <string>

namespace brv {

class UiLabel;

class SubtitleDisplay : public Component {
public:
    static inline SubtitleDisplay* SharedInstance = nullptr;
    // A line the player cannot hear (voice-overs off) shows for this long per character.
    float SecondsPerCharacter = 0.06f;
    float MinimumSeconds = 1.5f;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    bool Showing() const;
    const std::string& Line() const { return line; }

private:
    std::string boxPath = "Box", labelPath = "Box/Text";
    ObjectHandle box;
    Handle<UiLabel> label;
    std::string seenVoice, line;
    float silentLeft = 0.0f;  // time left of a line shown without its sound
    bool audible = false;
};

}  // namespace brv

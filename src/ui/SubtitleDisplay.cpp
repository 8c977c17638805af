/*
 * Polls the voice channel once per frame and turns a change of its last line into a subtitle
 * looked up in the text table. Update picks one of two clocks when the line changes: a line that
 * can be heard lasts as long as the voice plays, a silent one runs down a timer. Awake must have
 * found the box and label first, though missing ones are tolerated.
 */
#include "ui/SubtitleDisplay.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/templates/FieldReader.h"
#include "engine/time/GameTime.h"
#include "engine/ui/UiLabel.h"
#include "run/GameMaster.h"
#include "services/AccessOptions.h"
#include "services/AudioManager.h"
#include "ui/GameText.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace brv {

bool SubtitleDisplay::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("Box", boxPath, "an object path");
    r.String("Label", labelPath, "an object path");
    r.Float("SecondsPerCharacter", SecondsPerCharacter);
    r.Float("MinimumSeconds", MinimumSeconds);
    return r.Ok();
}

void SubtitleDisplay::Awake() {
    SharedInstance = this;
    box = Object().FindChild(boxPath);
    if (GameObject* o = Object().FindChild(labelPath)) label = o->GetComponent<UiLabel>();
    if (GameObject* b = box.Get()) b->SetActive(false);
    // Whatever was spoken before this object woke counts as seen, so an old line does not pop up
    // on the first Update.
    if (const AudioManager* audio = AudioManager::Instance) seenVoice = audio->LastVoiceOver;
}

void SubtitleDisplay::OnDestroy() {
    if (SharedInstance == this) SharedInstance = nullptr;
}

bool SubtitleDisplay::Showing() const {
    const GameObject* b = box.Get();
    return b && b->ActiveSelf();
}

void SubtitleDisplay::Update() {
    const AudioManager* audio = AudioManager::Instance;
    if (!audio) return;
    const float dt = GetScene().Time().DeltaTime();
    // A new line on the voice channel (the same line is never spoken twice in a row).
    if (audio->LastVoiceOver != seenVoice) {
        seenVoice = audio->LastVoiceOver;
        const std::string key = "subtitle." + seenVoice;
        line = GameText::Has(key) ? GameText::Get(key) : std::string();
        audible = audio->VoiceoversEnabled && audio->IsVoicePlaying();
        // At the default settings 40 bytes of text give 2.4 seconds, while 10 would give 0.6 and
        // are raised to 1.5.
        silentLeft = audible ? 0.0f : std::max(MinimumSeconds, SecondsPerCharacter * float(line.size()));
        if (UiLabel* l = label.Get()) l->SetText(line);
    }
    const GameMaster* gm = GameMaster::SharedInstance;
    const bool paused = gm && gm->Paused;  // a paused line waits on screen for its end
    if (!audible && !paused) silentLeft -= dt;
    const bool speaking = audible ? audio->IsVoicePlaying() || paused : silentLeft > 0.0f;
    const bool show = AccessOptions::Current().Subtitles && !line.empty() && speaking;
    // Pausing makes an audible line count as speaking, so a finished line left here would reappear
    // at the next pause.
    if (!speaking) line.clear();
    if (GameObject* b = box.Get(); b && b->ActiveSelf() != show) b->SetActive(show);
}

}  // namespace brv

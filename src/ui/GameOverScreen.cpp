/*
 * Copies the knight's run figures into labels and shows or hides two buttons. Configure reads
 * object paths and flags, Awake turns the paths into handles and applies the flags, and
 * Initialize, sent as a message, fills in the texts.
 */
#include "ui/GameOverScreen.h"

#include "engine/templates/FieldReader.h"
#include "engine/ui/UiLabel.h"
#include "knight/Character.h"
#include "ui/RunDisplay.h"

#include <nlohmann/json.hpp>

namespace brv {
namespace {
// An empty handle, or an object without a UiLabel, is passed over, so a scene may leave out some
// of the labels. SetText is called only when the text differs.
void Write(const ObjectHandle& h, const std::string& text) {
    if (UiLabel* label = h.Get() ? h.Get()->GetComponent<UiLabel>() : nullptr)
        if (label->text != text) label->SetText(text);
}
}  // namespace

bool GameOverScreen::Configure(const nlohmann::json& f, std::string* error) {
    FieldReader r(f, error);
    r.String("ScoreLabel", score, "an object path");
    r.String("DistanceLabel", distance, "an object path");
    r.String("LootLabel", loot, "an object path");
    r.String("BoosterLabel", booster, "an object path");
    r.String("StoreButton", store, "an object path");
    r.String("FeatsButton", feats, "an object path");
    r.Bool("ShowStore", ShowStore);
    r.Bool("ShowFeats", ShowFeats);
    return r.Ok();
}

void GameOverScreen::Awake() {
    GameObject& self = Object();
    ScoreLabel = self.FindChild(score);
    DistanceLabel = self.FindChild(distance);
    LootLabel = self.FindChild(loot);
    BoosterLabel = self.FindChild(booster);
    StoreButton = self.FindChild(store);
    FeatsButton = self.FindChild(feats);
    // These calls must follow the lookups above: with an empty handle a setter stores its flag but
    // has no button to switch, and the button would keep the state the scene gave it.
    SetStoreButtonShown(ShowStore);
    SetFeatsButtonShown(ShowFeats);
}

void GameOverScreen::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "Initialize") Initialize();
}

void GameOverScreen::Initialize() {
    const Character* knight = Character::SharedInstance;
    // Without a knight the labels keep the text they had.
    if (!knight) return;
    // The figures read as the run display writes them: a score of 0 shows nothing, no loot "0".
    using Source = SetRunValues::ValueSource;
    Write(ScoreLabel, SetRunValues::Text(Source::Score, *knight));
    Write(DistanceLabel, SetRunValues::Text(Source::Distance, *knight));
    Write(LootLabel, SetRunValues::Text(Source::Loot, *knight));
    Write(BoosterLabel, SetRunValues::Text(Source::Booster, *knight));
}

void GameOverScreen::SetStoreButtonShown(bool shown) {
    // The flag is stored even when the button is absent, and a call made before Awake still counts
    // because Awake applies the stored value.
    ShowStore = shown;
    if (GameObject* b = StoreButton.Get()) b->SetActive(shown);
}

void GameOverScreen::SetFeatsButtonShown(bool shown) {
    ShowFeats = shown;
    if (GameObject* b = FeatsButton.Get()) b->SetActive(shown);
}

}  // namespace brv

#pragma once
// The game-over screen: the last run's score, distance, loot and loot booster, and the buttons on
// to the store and the feats (each shown as the scene data says).
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <string>

namespace brv {

class GameOverScreen : public Component {
public:
    ObjectHandle ScoreLabel, DistanceLabel, LootLabel, BoosterLabel, StoreButton, FeatsButton;
    bool ShowStore = false, ShowFeats = false;

    bool Configure(const nlohmann::json& fields, std::string* error) override;
    void Awake() override;
    void OnMessage(std::string_view name, const MessageArg& arg) override;

    void Initialize();
    void SetStoreButtonShown(bool shown);
    void SetFeatsButtonShown(bool shown);

private:
    std::string score = "Score/Value", distance = "Distance/Value", loot = "Loot/Value", booster = "Booster/Value",
                store = "Store", feats = "Feats";
};

}  // namespace brv

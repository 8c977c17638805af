#pragma once
// The real game on a hand-laid path (a long straight unless a test lays its own), for the
// knight's score and powers.
#include "support/GameFixture.h"
#include "support/TestPath.h"
#include "tutorial/TutorialManager.h"

#include <vector>

namespace brv::testing {

class PowerFixture : public GameFixture {
protected:
    // The path a test runs on; a long straight by default.
    virtual std::vector<TileSpec> Layout() {
        std::vector<TileSpec> straight;
        for (int i = 0; i < 120; ++i) straight.push_back({TileClassification::Straight, {0, i}});
        return straight;
    }
    void BeforeBuild() override {
        TestPath::Layout = Layout();
        TestPath::AddFloorTemplate(engine->Templates());
        engine->Templates().Registry().Register("PathMaster",
                                                [](GameObject& o) -> Component* { return o.AddComponent<TestPath>(); });
    }
    PathTile* Tile(size_t i) { return static_cast<TestPath*>(PathNetwork::SharedInstance)->Tile(i); }
    // A run at full speed from the first step, with the input lock-down over.
    void Run() {
        TutorialManager::SharedInstance->TutorialJumpAhead = true;
        Knight().StartClicked();
        Gestures().InitialInputTimer = 0.0f;
    }
};

}  // namespace brv::testing

// Sounds, voices, debris and particles draw from the cosmetic stream: however many such draws a
// session makes, the dungeon it lays and the runs it plays stay the same.
#include "core/Random.h"
#include "dungeon/PathMaster.h"
#include "services/AudioManager.h"
#include "support/HeadlessGame.h"

#include <fstream>
#include <sstream>

namespace brv::testing {
namespace {

std::string ReadScript(const char* name) {
    std::ifstream in(std::string(BRV_TEST_DIR) + "/scripts/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Session {
    nlohmann::json outcome;
    nlohmann::json tiles;
    RandomGenerator::State game{};
    RandomGenerator::State cosmetic{};
};

// The weave for 40 seconds (two deaths and a third run); with `busy`, every frame also plays a
// sound of random pitch and makes a varying number of other cosmetic draws.
Session Play(bool busy) {
    HeadlessGameSetup setup;
    setup.seed = 3;
    setup.script = ReadScript("weave.txt");
    HeadlessGame game(setup);
    int frame = 0;
    game.RunFor(40.0, [&] {
        if (!busy) return;
        AudioManager::Play("jellycube_bits");
        for (int i = 0; i < 1 + frame++ % 7; ++i) CosmeticRandom().NextUInt();
    });
    Session s;
    s.outcome = game.Outcome();
    // The path laid so far and well ahead, as the path dump lists it.
    PathMaster* master = PathMaster::SharedInstance;
    if (master) {
        while (master->AllTiles.size() < 60 && !master->PathTileLeaves.empty()) master->ExtendPath();
        for (const auto& h : master->AllTiles)
            if (const PathTile* tile = h.Get())
                s.tiles.push_back({tile->Spec.UniqueID, tile->VisualizationPrefab, int(tile->TileOrientation)});
    }
    s.game = GameRandom().GetState();
    s.cosmetic = CosmeticRandom().GetState();
    return s;
}

bool Same(const RandomGenerator::State& a, const RandomGenerator::State& b) {
    for (int i = 0; i < 4; ++i)
        if (a.s[i] != b.s[i]) return false;
    return true;
}

TEST(RandomStreams, CosmeticDrawsLeaveThePathAndTheRunsAsTheyWere) {
    const Session quiet = Play(false);
    const Session busy = Play(true);
    ASSERT_FALSE(quiet.tiles.empty());
    EXPECT_GE(quiet.outcome.value("runs_ended", 0), 1) << quiet.outcome.dump();
    EXPECT_FALSE(Same(quiet.cosmetic, busy.cosmetic));  // the busy session did draw more
    EXPECT_EQ(quiet.outcome, busy.outcome);
    EXPECT_EQ(quiet.tiles, busy.tiles);
    EXPECT_TRUE(Same(quiet.game, busy.game));
}

TEST(RandomStreams, BothStreamsComeFromTheOneSeed) {
    SeedRandomStreams(42);
    RandomGenerator game(42), cosmetic(CosmeticSeed(42));
    std::vector<uint32_t> cosmeticDraws;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(GameRandom().NextUInt(), game.NextUInt());
        cosmeticDraws.push_back(CosmeticRandom().NextUInt());
        EXPECT_EQ(cosmeticDraws.back(), cosmetic.NextUInt());
    }
    // Not the game stream again, nor shifted along it, and another seed gives another one.
    RandomGenerator again(42);
    std::vector<uint32_t> gameDraws;
    for (int i = 0; i < 64; ++i) gameDraws.push_back(again.NextUInt());
    for (size_t shift = 0; shift + 4 <= gameDraws.size(); ++shift)
        EXPECT_FALSE(std::equal(cosmeticDraws.begin(), cosmeticDraws.begin() + 4, gameDraws.begin() + long(shift)));
    EXPECT_NE(CosmeticSeed(42), CosmeticSeed(43));
    EXPECT_NE(CosmeticSeed(42), 42u);
}

}  // namespace
}  // namespace brv::testing

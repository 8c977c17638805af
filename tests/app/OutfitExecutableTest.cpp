// The executable's outfit options buy and wear through the outfit manager, and the worn outfit
// is put on again at the next start.
#include "engine/io/DataFolder.h"
#include "progression/ProgressFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace brv::test {
namespace {

namespace fs = std::filesystem;

class OutfitExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("brv-outfits-" + std::to_string(getpid()));
        fs::remove_all(dir);
        Progress record;
        record.CurrentLoot = 20000;
        fs::create_directories(dir);
        ASSERT_TRUE(DataFolder(dir.string()).Write("newprogress.txt", progressfile::Encode(record).bytes));
    }
    void TearDown() override { fs::remove_all(dir); }

    nlohmann::json RunOutfitGame(const std::string& args, int* code = nullptr) {
        const std::string command = std::string(BRV_GAME_EXE) + " --headless --status --data-dir " + dir.string() +
                                    " --seconds 0.1 " + args + " 2>/dev/null";
        std::string out;
        int rc = -1;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            std::array<char, 4096> buffer{};
            while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
            rc = pclose(pipe);
        }
        if (code) *code = rc;
        else EXPECT_EQ(rc, 0) << args;
        return out.empty() ? nlohmann::json() : nlohmann::json::parse(out);
    }

    fs::path dir;
};

TEST_F(OutfitExecutable, BoughtAndWornOutfitStaysOnAtTheNextStart) {
    const nlohmann::json first = RunOutfitGame("--buy-outfit ChickenSuit --wear-outfit ChickenSuit");
    EXPECT_EQ(first["outfit"], "ChickenSuit");
    EXPECT_EQ(first["outfits_owned"], nlohmann::json({"Brevarion", "ChickenSuit"}));
    EXPECT_LT(first["current_loot"].get<int>(), 20000);
    const nlohmann::json second = RunOutfitGame("");
    EXPECT_EQ(second["outfit"], "ChickenSuit");
    EXPECT_EQ(second["outfits_owned"], first["outfits_owned"]);
    EXPECT_EQ(second["current_loot"], first["current_loot"]);
}

TEST_F(OutfitExecutable, RefusedOutfitOptionsStopTheStartUp) {
    for (const char* args : {"--wear-outfit DreadKnight", "--buy-outfit Brevarion", "--wear-outfit Wizard",
                             "--buy-outfit MayorKnight --buy-outfit MayorKnight"}) {
        int code = 0;
        RunOutfitGame(args, &code);
        EXPECT_NE(code, 0) << args;
    }
    EXPECT_EQ(RunOutfitGame("")["outfit"], "Brevarion");
}

}  // namespace
}  // namespace brv::test

// The game's own sound bank, as shipped in data/sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/audio/synth/SoundBank.h"
#include "engine/audio/synth/SynthStats.h"

namespace brv {
namespace {

// One bank serves the whole suite. Find renders a clip on first use and keeps it, so later tests
// reuse what earlier ones rendered and must not change it.
class SoundBankTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bank = new SoundBank;
        std::string error;
        // The outcome is stored instead of asserted, so that SetUp can fail each test with the
        // reason before its body touches the bank.
        loaded = bank->Load(BRV_DATA_DIR, "", &error);
        loadError = error;
    }
    static void TearDownTestSuite() {
        delete bank;
        bank = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(loaded) << loadError; }

    // Lists the sounds first and the voices after them, in the bank's own order within each
    // channel.
    static std::vector<std::string> AllNames() {
        std::vector<std::string> names = bank->Names("sound");
        const std::vector<std::string> voices = bank->Names("voice");
        names.insert(names.end(), voices.begin(), voices.end());
        return names;
    }

    static SoundBank* bank;
    static bool loaded;
    static std::string loadError;
};

SoundBank* SoundBankTest::bank = nullptr;
bool SoundBankTest::loaded = false;
std::string SoundBankTest::loadError;

// ChannelOf answers with an empty string for a name the bank doesn't hold, so comparing the
// channel checks both that a clip exists and that it is filed under the right one.
TEST_F(SoundBankTest, HoldsEveryClipTheGameAsksForByName) {
    const char* sounds[] = {
        "Achievement", "Buystuff_02", "Cheer", "collectible_chorus", "collectible_pickup", "fireball_form",
        "fireball_impact", "fireball_shoot", "general_button_tap", "jellycube_bits", "jellycube_killed1",
        "jump_landing", "jump_takeoff", "knight_death_jellycube1", "knight_death_lava", "knight_death_wall",
        "knight_impact", "lightningpotcharge", "lightningpotrelease", "mana_crystal", "mana_madness_pulse",
        "mimic_chew_burp", "mimic_chomp", "obstacle_smash", "pause", "potion_drink", "potion_undrink",
        "rampage_ending_pulse", "shield_pickup", "slide", "treasure_chest", "twitterbug_splat",
        "twitterbug_wing_flap", "weapon_pickup", "weapon_swing1", "weapon_swing2", "shield_bash1", "gork_death1",
        "gork_death4", "coin_pickup_wav", "gem_pickup", "knight_chomp", "meaty_chomp3", "music_dungeon",
        "dungeon_run_loop"};
    const char* voices[] = {
        "Slide_01", "Dread_Mana1", "Madness_01", "Madness_011", "Marathon_Mana1", "Game_Start_01", "Game_Start_09",
        "Game_Start_015", "Game_Start_023", "Game_Start_VeryRare_0", "Game_Start_VeryRare_1", "Game_Start_Rare_0",
        "Game_Start_Rare_2", "Tutorial_Start_1", "Tutorial_Start_2", "Tutorial_Begin1", "Tutorial_End2",
        "knight_idle_1", "knight_idle_2", "knight_idle_5", "Meat_01", "Meat_08", "Mayor_Meat9", "Mayor_Mana10",
        "Chicken_Meat7", "Wall_Death_01", "Wall_Death_025", "Marathon_Death7", "Dread_Death9", "Resurrect_09",
        "Fireball_05", "Bone_02", "Chest_Pickup5", "Achievement6", "DepthRecord4", "Treasure_Room_02",
        "Treasure_Room_04"};
    for (const char* name : sounds) EXPECT_EQ(bank->ChannelOf(name), "sound") << name;
    for (const char* name : voices) EXPECT_EQ(bank->ChannelOf(name), "voice") << name;
    // Numbers are appended in plain decimal: no "Game_Start_1", no "Mayor_Mana1".
    for (const char* name : {"Game_Start_1", "Game_Start_024", "Mayor_Mana1", "knight_idle_3", "nonsense"})
        EXPECT_EQ(bank->ChannelOf(name), "") << name;
    EXPECT_EQ(bank->Find("nonsense"), nullptr);
    // Holds only while each clip belongs to exactly one of these two channels; a clip in a third
    // channel would make Count larger than the sum.
    EXPECT_EQ(bank->Count(), bank->Names("sound").size() + bank->Names("voice").size());
    EXPECT_EQ(bank->FamilyOf("Game_Start_07"), "start of run lines");
}

TEST_F(SoundBankTest, EveryClipRendersAudibleUnclippedAndOfSaneLength) {
    for (const std::string& name : AllNames()) {
        const SoundBuffer* clip = bank->Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, 22050) << name;
        EXPECT_GT(clip->Duration(), 0.02f) << name;
        // Music may last up to 30 s, everything else up to 20 s.
        EXPECT_LT(clip->Duration(), bank->FamilyOf(name) == "music" ? 30.0f : 20.0f) << name;
        // Rms is scaled to full range, so 0.02 means about 655 in sample units, while Peak returns
        // raw sample values, where 32767 is the positive limit.
        EXPECT_GT(test::Rms(clip->samples), 0.02) << name;
        EXPECT_LT(test::Peak(clip->samples), 32500) << name;
        EXPECT_EQ(bank->Find(name), clip) << name;  // rendered once, then kept
    }
}

// RenderFresh fills a buffer of the test's own, which is compared with the kept clip sample by
// sample. There is no tolerance: one differing sample or a different length fails.
TEST_F(SoundBankTest, RendersAreDeterministic) {
    for (const std::string& name : AllNames()) {
        SoundBuffer again;
        std::string error;
        ASSERT_TRUE(bank->RenderFresh(name, again, &error)) << name << ": " << error;
        EXPECT_EQ(again.samples, bank->Find(name)->samples) << name;
    }
}

TEST_F(SoundBankTest, LoopsJoinTheirEndToTheirStartWithoutAClick) {
    std::set<std::string> loops;
    // Collects whatever the bank marks as looping, so a new loop gets the seam check without being
    // named here. The four names below only make sure that the set holds the known ones.
    for (const std::string& name : bank->Names("sound"))
        if (bank->Loops(name)) loops.insert(name);
    for (const char* name : {"music_dungeon", "dungeon_run_loop", "torch_loop", "mana_madness_loop"})
        EXPECT_TRUE(loops.count(name)) << name;
    EXPECT_FALSE(bank->Loops("pause"));
    // The step from last sample to first may be at most 1.5 times the largest step within 64
    // samples of either end. With a largest step of 200 there, a jump of 300 still passes and 400
    // fails.
    for (const std::string& name : loops) EXPECT_LE(test::SeamRatio(bank->Find(name)->samples), 1.5) << name;
    const SoundBuffer* music = bank->Find("music_dungeon");
    EXPECT_GE(music->Duration(), 8.0f);
    EXPECT_LE(music->Duration(), 16.0f);
}

TEST_F(SoundBankTest, VoiceLinesAreVoicedAndEachOneDiffers) {
    const std::vector<std::string> voices = bank->Names("voice");
    // Stops here on a short list, since the loops below would pass without checking anything if it
    // were empty.
    ASSERT_GT(voices.size(), 100u);
    for (const std::string& name : voices) {
        const SoundBuffer* line = bank->Find(name);
        EXPECT_GT(test::Periodicity(line->samples, line->sampleRate), 0.3) << name;
    }
    // Compares each pair once, at least 5050 pairs for the 101 or more lines required above.
    // Correlation lines the clips up at their first sample and doesn't search for a shift.
    for (size_t i = 0; i < voices.size(); ++i)
        for (size_t j = i + 1; j < voices.size(); ++j) {
            const SoundBuffer* a = bank->Find(voices[i]);
            const SoundBuffer* b = bank->Find(voices[j]);
            EXPECT_LT(test::Correlation(a->samples, b->samples), 0.9) << voices[i] << " and " << voices[j];
        }
}

TEST_F(SoundBankTest, EachOutfitSpeaksEveryLineItIsGivenInAVoiceOfItsOwn) {
    // Each outfit's lines as the run names them: a stem and the numbers drawn for it.
    const struct {
        const char* outfit;
        // Both ends of a range are included, and the number goes straight after the stem. A zero
        // in the stem is part of the name, not padding: "Madness_0" with 1 to 11 gives Madness_01
        // up to Madness_011.
        std::vector<std::pair<std::string, std::pair<int, int>>> stems;
    } outfits[] = {
        {"Brevarion", {{"Meat_0", {1, 8}}, {"Madness_0", {1, 11}}, {"Wall_Death_0", {1, 25}}}},
        {"MayorKnight", {{"Mayor_Meat", {1, 9}}, {"Mayor_Mana", {2, 10}}}},
        {"ChickenSuit", {{"Chicken_Meat", {1, 7}}}},
        {"MarathonKnight", {{"Marathon_Meat", {1, 1}}, {"Marathon_Mana", {1, 9}}, {"Marathon_Death", {1, 7}}}},
        {"DreadKnight", {{"Dread_Meat", {1, 1}}, {"Dread_Mana", {1, 1}}, {"Dread_Death", {1, 9}}}},
    };
    std::vector<std::pair<std::string, double>> pitches;
    for (const auto& o : outfits) {
        std::vector<double> lines;
        for (const auto& [stem, range] : o.stems)
            for (int n = range.first; n <= range.second; ++n) {
                const std::string name = stem + std::to_string(n);
                // An unknown name ends the test here, before Find's result is dereferenced below.
                ASSERT_EQ(bank->ChannelOf(name), "voice") << o.outfit << ": " << name;
                const SoundBuffer* line = bank->Find(name);
                const double pitch = test::MedianPitch(line->samples, line->sampleRate);
                // MedianPitch returns 0 when it finds no voiced frame, and a zero pitch would also
                // spoil the ratios taken below.
                EXPECT_GT(pitch, 0.0) << name;
                lines.push_back(pitch);
            }
        // Only the middle element needs to be in its place, so a full sort isn't required. For an
        // even count this takes the upper of the two middle values: Brevarion's 44 lines use index
        // 22. The median keeps a few unusually high or low lines from shifting the outfit's pitch.
        std::nth_element(lines.begin(), lines.begin() + lines.size() / 2, lines.end());
        pitches.emplace_back(o.outfit, lines[lines.size() / 2]);
    }
    // Told apart by ear: no two outfits' voices within a tenth of each other's pitch.
    for (size_t i = 0; i < pitches.size(); ++i)
        for (size_t j = i + 1; j < pitches.size(); ++j) {
            // Dividing the higher by the lower makes the order of the pair irrelevant. Pitches of
            // 100 and 105 Hz give 1.05 and fail; 100 and 120 Hz give 1.2 and pass.
            const double ratio = std::max(pitches[i].second, pitches[j].second) /
                                 std::min(pitches[i].second, pitches[j].second);
            EXPECT_GT(ratio, 1.1) << pitches[i].first << " " << pitches[i].second << " Hz, " << pitches[j].first
                                  << " " << pitches[j].second << " Hz";
        }
}

TEST_F(SoundBankTest, FamiliesSoundTheirPart) {
    // Coins short and bright, a smash long and noisy, the music tonal.
    const SoundBuffer* coin = bank->Find("coin_pickup_wav");
    EXPECT_LT(coin->Duration(), 0.5f);
    // A pure tone crosses zero twice in each cycle, so 2000 crossings a second correspond to a
    // tone of about 1000 Hz.
    EXPECT_GT(test::CrossingRate(coin->samples, coin->sampleRate), 2000.0);
    const SoundBuffer* smash = bank->Find("obstacle_smash");
    // Noise repeats itself poorly at any lag, so the smash is held to less periodicity than the
    // coin rather than to a fixed limit.
    EXPECT_LT(test::Periodicity(smash->samples, smash->sampleRate), test::Periodicity(coin->samples, coin->sampleRate));
    EXPECT_GT(test::CrossingRate(smash->samples, smash->sampleRate), 1000.0);
    const SoundBuffer* music = bank->Find("music_dungeon");
    EXPECT_GT(test::Periodicity(music->samples, music->sampleRate), 0.3);
}

}  // namespace
}  // namespace brv

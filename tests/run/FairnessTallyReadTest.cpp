// A tally read back from a child's line: fields of the wrong shape keep their defaults, and
// nothing throws, whatever a damaged line holds.
#include "run/FairnessTally.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace brv {
namespace {

TEST(FairnessTallyRead, WellFormedFieldsComeBackAndWrongShapesKeepTheirDefaults) {
    // Nested braces become JSON objects here, and the extra pair around the death makes deaths an
    // array holding one object.
    const nlohmann::json good = {{"seeds", 2}, {"tiles", 300}, {"runs", 5}, {"seconds", 12.5},
                                 {"tiles_by_class", {{"Trap", 7}}},
                                 {"deaths", {{{"seed", 3}, {"run", 1}, {"time", 4.5}, {"class", "Trap"}}}}};
    const FairnessTally t = FairnessTally::FromJson(good);
    EXPECT_EQ(t.seeds, 2);
    EXPECT_EQ(t.tiles, 300);
    EXPECT_EQ(t.tilesByClass.at("Trap"), 7);
    ASSERT_EQ(t.deaths.size(), 1u);
    EXPECT_EQ(t.deaths[0].seed, 3u);
    EXPECT_EQ(t.deaths[0].tileClass, "Trap");

    // The bad lines go wrong at three depths: a field of the wrong type, a wrong type inside a
    // death record, and a root that is an array or a string instead of an object.
    for (const nlohmann::json& bad : {nlohmann::json{{"seeds", "two"}, {"tiles", {1}}, {"seconds", "x"}},
                                      nlohmann::json{{"tiles_by_class", "Trap"}, {"deaths", "none"}},
                                      nlohmann::json{{"deaths", {{{"seed", "3"}, {"class", 4}, {"time", nullptr}}}}},
                                      nlohmann::json::array({1, 2}), nlohmann::json("line")}) {
        FairnessTally read;
        ASSERT_NO_THROW(read = FairnessTally::FromJson(bad)) << bad.dump();
        EXPECT_EQ(read.seeds, 0) << bad.dump();
        EXPECT_EQ(read.tiles, 0) << bad.dump();
        EXPECT_TRUE(read.tilesByClass.empty()) << bad.dump();
        // The third bad line has a death that is an object with wrong fields. The loop accepts it
        // either dropped or kept, but a kept one must hold defaults: the text "3" may not turn
        // into the seed 3.
        for (const DeathRecord& d : read.deaths) {
            EXPECT_EQ(d.seed, 0u);
            EXPECT_EQ(d.tileClass, "");
        }
    }
}

}  // namespace
}  // namespace brv

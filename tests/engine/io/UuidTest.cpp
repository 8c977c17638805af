#include "engine/io/Uuid.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace brv {
namespace {

TEST(Uuid, VersionFourFormatAndUnique) {
    const std::regex format("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    std::set<char> valuesAt[36];
    for (int i = 0; i < 1000; ++i) {
        std::string id = NewUuidV4();
        ASSERT_TRUE(std::regex_match(id, format)) << id;
        seen.insert(id);
        for (size_t k = 0; k < id.size(); ++k) valuesAt[k].insert(id[k]);
    }
    EXPECT_EQ(seen.size(), 1000u);
    // Every random digit varies; a stuck byte would show up here.
    for (size_t k = 0; k < 36; ++k) {
        bool fixed = k == 8 || k == 13 || k == 18 || k == 23 || k == 14;
        if (fixed) EXPECT_EQ(valuesAt[k].size(), 1u) << k;
        else if (k == 19) EXPECT_EQ(valuesAt[k].size(), 4u) << k;  // the variant digit: 8, 9, a, b
        else EXPECT_EQ(valuesAt[k].size(), 16u) << k;
    }
}

}  // namespace
}  // namespace brv

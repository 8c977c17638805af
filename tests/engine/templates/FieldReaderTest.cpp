#include "engine/templates/FieldReader.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

struct Values {
    bool flag = false;
    int32_t count = 7;
    float weight = 0.5f;
    std::string name = "before";
    std::vector<std::string> names{"kept"};
    std::vector<int32_t> numbers{1};
    AuthoredCurve curve;
};

std::string ReadAll(const char* text, Values& v, bool curveMayBeEmpty = true) {
    std::string error;
    const nlohmann::json fields = nlohmann::json::parse(text);
    FieldReader r(fields, &error);
    r.Bool("flag", v.flag);
    r.Int("count", v.count);
    r.Float("weight", v.weight);
    r.String("name", v.name);
    r.Strings("names", v.names);
    r.Ints("numbers", v.numbers);
    r.Curve("curve", v.curve, curveMayBeEmpty);
    EXPECT_EQ(r.Ok(), error.empty()) << text;
    return error;
}

TEST(FieldReaderTest, ReadsEveryKindAndKeepsDefaultsForMissingKeys) {
    Values v;
    EXPECT_EQ(ReadAll(R"({"flag": true, "weight": 2, "names": ["a", "b"], "curve": [[0, 1], [1, 3, 0, 0]]})", v), "");
    EXPECT_TRUE(v.flag);
    EXPECT_EQ(v.count, 7);
    EXPECT_FLOAT_EQ(v.weight, 2.0f);
    EXPECT_EQ(v.name, "before");
    EXPECT_EQ(v.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(v.numbers, std::vector<int32_t>{1});
    EXPECT_FLOAT_EQ(v.curve.Evaluate(0.5f), 2.0f);
}

TEST(FieldReaderTest, NamesTheFirstWrongFieldAndWhatItMustBe) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"flag": 1})", "flag must be true or false"},
        {R"({"count": 1.5})", "count must be a whole number"},
        {R"({"weight": "heavy"})", "weight must be a number"},
        {R"({"name": 3})", "name must be a text"},
        {R"({"names": ["a", 2]})", "names must be a list of names"},
        {R"({"numbers": "1"})", "numbers must be a list of whole numbers"},
        {R"({"curve": [[0, 1, 2]]})", "curve must be a list of keys [time, value] or [time, value, in, out]"},
        {R"({"count": true, "weight": "x"})", "count must be a whole number"},
    };
    for (const auto& c : cases) {
        Values v;
        EXPECT_EQ(ReadAll(c.text, v), c.error) << c.text;
    }
}

TEST(FieldReaderTest, AFailedListLeavesTheOldValues) {
    Values v;
    ReadAll(R"({"names": ["a", 2]})", v);
    EXPECT_EQ(v.names, std::vector<std::string>{"kept"});
}

TEST(FieldReaderTest, AnEmptyCurveIsRefusedOnlyWhenKeysAreRequired) {
    Values v;
    EXPECT_EQ(ReadAll(R"({"curve": []})", v, true), "");
    EXPECT_EQ(ReadAll(R"({"curve": []})", v, false),
              "curve must be a list of keys [time, value] or [time, value, in, out]");
}

}  // namespace
}  // namespace brv

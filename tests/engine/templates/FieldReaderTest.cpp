/*
 * Tests how authored JSON fields are read into typed variables, and the exact message given when a
 * field has the wrong shape. Two helpers each parse a text, run one reader over a fixed set of
 * fields and return the error, empty on success. The variables hold defaults beforehand, so a
 * missing key shows as an unchanged value. The order of the reads matters, because the first wrong
 * field is the one reported.
 */
#include "engine/templates/FieldReader.h"

#include <gtest/gtest.h>

namespace brv {

// Fields may give the name or the number: "Open" and 2 mean the same, while 3 has no name and is
// refused.
enum class FieldReaderTestDoor : int32_t { Shut = 0, Ajar = 1, Open = 2 };
BRV_ENUM_NAMES(FieldReaderTestDoor, "Shut", "Ajar", "Open");

namespace {

// The defaults are deliberately recognisable, such as 7 and "before", so a test can tell a field
// left alone from one that was read.
struct Values {
    bool flag = false;
    int32_t count = 7;
    float weight = 0.5f;
    std::string name = "before";
    std::vector<std::string> names{"kept"};
    std::vector<int32_t> numbers{1};
    AuthoredCurve curve;
};

// The text must be valid JSON, since a parse failure throws here instead of coming back as an
// error. Keys that a test leaves out are not errors, so each test writes just the fields it cares
// about.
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
    // The two ways of asking about failure must agree for every text that passes through here.
    EXPECT_EQ(r.Ok(), error.empty()) << text;
    return error;
}

TEST(FieldReaderTest, ReadsEveryKindAndKeepsDefaultsForMissingKeys) {
    Values v;
    // The whole number 2 is accepted for a float, and the curve mixes a key of two values with one
    // of four.
    EXPECT_EQ(ReadAll(R"({"flag": true, "weight": 2, "names": ["a", "b"], "curve": [[0, 1], [1, 3, 0, 0]]})", v), "");
    EXPECT_TRUE(v.flag);
    EXPECT_EQ(v.count, 7);
    EXPECT_FLOAT_EQ(v.weight, 2.0f);
    EXPECT_EQ(v.name, "before");
    EXPECT_EQ(v.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(v.numbers, std::vector<int32_t>{1});
    // Time 0.5 lies halfway between the keys (0, 1) and (1, 3), so the value is 2.
    EXPECT_FLOAT_EQ(v.curve.Evaluate(0.5f), 2.0f);
}

// The last case has two wrong fields. count is read before weight, so only count is named.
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
        // Fresh defaults for each case, so nothing read by an earlier one carries over.
        Values v;
        EXPECT_EQ(ReadAll(c.text, v), c.error) << c.text;
    }
}

struct Shapes {
    // Three different values, so that a component kept from the default can be told apart.
    glm::vec3 place{1, 2, 3};
    glm::vec2 scale{1, 1};
    glm::vec4 tint{0.5f};
    uint32_t layers = 1;
    FieldReaderTestDoor door = FieldReaderTestDoor::Shut;
    std::vector<FieldReaderTestDoor> doors;
    std::vector<glm::vec3> points;
    float inner = 0.0f;
};

std::string ReadShapes(const char* text, Shapes& v) {
    std::string error;
    const nlohmann::json fields = nlohmann::json::parse(text);
    FieldReader r(fields, &error);
    r.Vec3("place", v.place);
    r.Vec2("scale", v.scale);
    r.Color("tint", v.tint);
    r.Layers("layers", v.layers);
    r.Enum("door", v.door);
    r.Enums("doors", v.doors);
    r.Points("points", v.points);
    // The callback receives a reader for the nested object, and its errors come out with the outer
    // key in front, as in "inner: weight must be a number".
    r.Object("inner", [&](FieldReader& inner) { inner.Float("weight", v.inner); });
    EXPECT_EQ(r.Ok(), error.empty()) << text;
    return error;
}

TEST(FieldReaderTest, ReadsVectorsColoursLayersEnumsAndNestedObjects) {
    Shapes v;
    EXPECT_EQ(ReadShapes(R"({"place": [4, 5], "scale": 2, "tint": [1, 0, 0], "layers": [0, 3], "door": "Open",
                             "doors": ["Ajar", 0], "points": [[1, 2, 3]], "inner": {"weight": 7}})",
                         v),
              "");
    EXPECT_EQ(v.place, glm::vec3(4, 5, 3));  // a pair keeps the third value
    // One number fills both components.
    EXPECT_EQ(v.scale, glm::vec2(2, 2));
    // Three values leave out alpha, which becomes 1 and not the 0.5 held before.
    EXPECT_EQ(v.tint, glm::vec4(1, 0, 0, 1));
    // Each layer number sets one bit: layers 0 and 3 give 1 + 8 = 9.
    EXPECT_EQ(v.layers, 0b1001u);
    EXPECT_EQ(v.door, FieldReaderTestDoor::Open);
    EXPECT_EQ(v.doors, (std::vector<FieldReaderTestDoor>{FieldReaderTestDoor::Ajar, FieldReaderTestDoor::Shut}));
    EXPECT_EQ(v.points, std::vector<glm::vec3>{glm::vec3(1, 2, 3)});
    EXPECT_EQ(v.inner, 7.0f);
}

// Marks the edges of what is accepted: layer 32 is one past the last bit of a 32-bit mask, and a
// list of points needs all three values although a single vector may have two.
TEST(FieldReaderTest, NamesTheWrongShapeOfVectorsColoursLayersEnumsAndNestedObjects) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"place": "here"})", "place must be [x, y, z] or one number"},
        {R"({"place": [1, 2, "3"]})", "place must be [x, y, z] or one number"},
        {R"({"scale": [1]})", "scale must be [x, y] or one number"},
        {R"({"tint": {"r": 1}})", "tint must be a colour [r, g, b] or [r, g, b, a]"},
        {R"({"layers": [32]})", "layers must be a list of layer numbers 0 to 31"},
        {R"({"layers": 3})", "layers must be a list of layer numbers 0 to 31"},
        {R"({"door": "Wide"})", "door must be one of Shut, Ajar, Open"},
        {R"({"door": 3})", "door must be one of Shut, Ajar, Open"},
        {R"({"doors": ["Open", true]})", "doors must be a list of one of Shut, Ajar, Open"},
        {R"({"points": [[1, 2]]})", "points must be a list of points [x, y, z]"},
        {R"({"inner": [1]})", "inner must be an object"},
        {R"({"inner": {"weight": "heavy"}})", "inner: weight must be a number"},
    };
    for (const auto& c : cases) {
        Shapes v;
        EXPECT_EQ(ReadShapes(c.text, v), c.error) << c.text;
    }
}

TEST(FieldReaderTest, AFailedListLeavesTheOldValues) {
    Values v;
    // "a" is valid and comes before the wrong entry, yet it must not reach the variable: a list is
    // taken whole or not at all.
    ReadAll(R"({"names": ["a", 2]})", v);
    EXPECT_EQ(v.names, std::vector<std::string>{"kept"});
}

TEST(FieldReaderTest, AnEmptyCurveIsRefusedOnlyWhenKeysAreRequired) {
    Values v;
    EXPECT_EQ(ReadAll(R"({"curve": []})", v, true), "");
    // An empty list is well formed, but with keys required it gets the same message as a malformed
    // curve.
    EXPECT_EQ(ReadAll(R"({"curve": []})", v, false),
              "curve must be a list of keys [time, value] or [time, value, in, out]");
}

}  // namespace
}  // namespace brv

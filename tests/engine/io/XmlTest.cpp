/*
 * Checks the XML helpers mostly by round trips: values are added to a pugixml document, printed,
 * parsed again and compared with the originals. The parsing and field reading functions share one
 * contract, which is to return true and store the value, or return false and leave the caller's
 * variable alone. Variables are therefore preloaded with values that would give away a missing or
 * an unwanted write. A parse result converts to true when it holds a document and otherwise
 * carries an error text.
 */
#include "engine/io/Xml.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace brv {
namespace {

// Writes one record, prints it, parses the text again and returns the record element.
pugi::xml_document RoundTrip(const pugi::xml_document& document) {
    xml::ParsedXml parsed = xml::Parse(xml::ToString(document));
    EXPECT_TRUE(parsed) << parsed.error;
    // A pugi::xml_document cannot be copied, so it is moved out. After a failed parse the caller
    // gets an empty document, in which child lookups simply find nothing.
    return parsed ? std::move(*parsed.document) : pugi::xml_document();
}

TEST(Xml, FloatsReadBackBitForBit) {
    // Picks the values most easily damaged by printing: both zeros, the largest and smallest
    // magnitudes, the direct neighbour of 1, and both infinities. 16777217 is 2^24 + 1, which a
    // float cannot hold, so it is already 16777216 here.
    const float values[] = {0.1f,    1e-8f,   3.4e38f, -0.0f, 0.0f, 16777217.0f, 16777215.0f, 1.0f / 3.0f,
                            FLT_MAX, FLT_MIN, std::numeric_limits<float>::denorm_min(),
                            std::nextafter(1.0f, 2.0f), -123456.789f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    pugi::xml_document document;
    pugi::xml_node record = document.append_child("record");
    // All fields share one name; they are read back in document order and matched to the array by
    // position.
    for (float value : values) xml::AddField(record, "f", value);
    pugi::xml_document copy = RoundTrip(document);
    size_t i = 0;
    for (pugi::xml_node field : copy.child("record").children("f")) {
        // Stops before indexing past the array if the copy has too many fields; the count after
        // the loop catches too few.
        ASSERT_LT(i, std::size(values));
        float read = 12345.0f;
        ASSERT_TRUE(xml::ParseFloat(field.text().get(), read)) << field.text().get();
        // Bit patterns are compared because -0.0f == 0.0f is true and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read), std::bit_cast<std::uint32_t>(values[i]))
            << values[i] << " written as " << field.text().get();
        ++i;
    }
    EXPECT_EQ(i, std::size(values));
}

TEST(Xml, FloatsAreWrittenInTheShortestForm) {
    // The text is just long enough to give the same float back, not the full decimal expansion of
    // the stored value.
    EXPECT_EQ(xml::FormatFloat(0.1f), "0.1");
    EXPECT_EQ(xml::FormatFloat(-0.0f), "-0");
    // The exponent is written with at least two digits.
    EXPECT_EQ(xml::FormatFloat(1e-8f), "1e-08");
    EXPECT_EQ(xml::FormatFloat(16777217.0f), "16777216");
    EXPECT_EQ(xml::FormatDouble(0.1), "0.1");
}

TEST(Xml, DoublesReadBackBitForBit) {
    // 4.9e-324 is the smallest positive double, and 9007199254740993 is 2^53 + 1, which is rounded
    // to 9007199254740992 before it is ever written.
    for (double value : {0.1, 1e-300, DBL_MAX, -0.0, 1.0 / 3.0, 4.9e-324, 9007199254740993.0}) {
        double read = 0;
        ASSERT_TRUE(xml::ParseDouble(xml::FormatDouble(value), read));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(value)) << value;
    }
}

TEST(Xml, NotANumberSurvives) {
    float read = 0;
    ASSERT_TRUE(xml::ParseFloat(xml::FormatFloat(std::numeric_limits<float>::quiet_NaN()), read));
    // NaN is not equal even to itself, so a comparison with EXPECT_EQ would fail here.
    EXPECT_TRUE(std::isnan(read));
}

TEST(Xml, NumberParsingAllowsWhitespaceAndNothingElse) {
    struct Case {
        const char* text;
        bool ok;
        std::int64_t value;
    };
    // Spaces, tabs, carriage returns and newlines are accepted around a number, but a vertical tab
    // is not. One leading sign is allowed, and anything left over after the digits fails the whole
    // text.
    const Case ints[] = {
        {"42", true, 42},      {" 42\n", true, 42},  {"\t-7 \r\n", true, -7}, {"+5", true, 5},
        {"2147483647", true, 2147483647}, {"-2147483648", true, -2147483648LL},
        {"2147483648", false, 0},  // out of int32 range
        {"4 2", false, 0},     {"42x", false, 0},    {"", false, 0},          {"  ", false, 0},
        {"0x10", false, 0},    {"1.0", false, 0},    {"+-1", false, 0},       {"++1", false, 0},
        {"+", false, 0},       {"\v1", false, 0},
    };
    for (const Case& c : ints) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        std::int32_t out = 99;
        EXPECT_EQ(xml::ParseInt32(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? std::int32_t(c.value) : 99);  // untouched on failure
    }
    std::int64_t big = 0;
    EXPECT_TRUE(xml::ParseInt64(" -9223372036854775808 ", big));
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::min());
    // One above the largest int64, 9223372036854775807.
    EXPECT_FALSE(xml::ParseInt64("9223372036854775808", big));

    struct FloatCase {
        const char* text;
        bool ok;
        float value;
    };
    // A decimal comma, a C++ suffix and an exponent without digits all fail, instead of yielding
    // the part that could be read.
    const FloatCase floats[] = {
        {" 2.5 ", true, 2.5f}, {"\n-1e3\t", true, -1000.0f}, {"+.5", true, 0.5f}, {"7", true, 7.0f},
        {"1e", false, 0},      {"--1", false, 0},          {"1,5", false, 0},   {"", false, 0},
        {"2.5f", false, 0},    {"1e99", false, 0},  // does not fit a float
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        float out = 99;
        EXPECT_EQ(xml::ParseFloat(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.value : 99.0f);
    }
}

TEST(Xml, BoolParsing) {
    struct Case {
        const char* text;
        bool ok;
        bool value;
    };
    // Only lower-case true and false and the digits 1 and 0 count, with whitespace allowed around
    // them.
    const Case cases[] = {{"true", true, true},   {" false\n", true, false}, {"1", true, true},
                          {"0", true, false},     {"TRUE", false, false},    {"yes", false, false},
                          {"", false, false},     {"truex", false, false},   {"2", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected value, so a successful parse must really write
        // it.
        bool out = !c.value;
        EXPECT_EQ(xml::ParseBool(c.text, out), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.value);
        }
    }
}

std::string FieldName(size_t i) {
    std::string name = "s";  // built up rather than with operator+, which trips a g++ 12 false warning
    name += std::to_string(i);
    return name;
}

TEST(Xml, RecordOfEveryFieldKindRoundTrips) {
    // Besides markup characters and UTF-8, the list holds text that XML readers tend to lose. A
    // lone space is the hardest, because pugixml drops whitespace-only text unless told to keep
    // it.
    const std::string texts[] = {"Knight", "", " ", "  two sides  ", "<&>\"'", "line\nbreak",
                                 "\xc3\xa9p\xc3\xa9\xe2\x9a\x94"};
    pugi::xml_document document;
    pugi::xml_node record = document.append_child("record");
    // The smallest int32 has to be computed: 2147483648 does not fit an int, and the minus sign is
    // applied only afterwards.
    xml::AddField(record, "i32", std::int32_t(-2147483647 - 1));
    // This is 2^53 + 1; a detour through double would turn it into 9007199254740992.
    xml::AddField(record, "i64", std::int64_t(9007199254740993));
    xml::AddField(record, "f", 0.1f);
    xml::AddField(record, "d", 0.1);
    xml::AddField(record, "yes", true);
    xml::AddField(record, "no", false);
    // In C++ a string literal converts to bool more readily than to a string class, so an overload
    // set without a const char* version would pick bool.
    xml::AddField(record, "literal", "Knight");  // must not turn into "true"
    for (size_t i = 0; i < std::size(texts); ++i)
        xml::AddField(record, FieldName(i).c_str(), std::string_view(texts[i]));

    pugi::xml_document copy = RoundTrip(document);
    pugi::xml_node read = copy.child("record");
    std::int32_t i32 = 0;
    std::int64_t i64 = 0;
    float f = 0;
    double d = 0;
    // Both start out wrong, so each read has to change its variable.
    bool yes = false, no = true;
    std::string literal;
    EXPECT_TRUE(xml::ReadField(read, "i32", i32));
    EXPECT_TRUE(xml::ReadField(read, "i64", i64));
    EXPECT_TRUE(xml::ReadField(read, "f", f));
    EXPECT_TRUE(xml::ReadField(read, "d", d));
    EXPECT_TRUE(xml::ReadField(read, "yes", yes));
    EXPECT_TRUE(xml::ReadField(read, "no", no));
    EXPECT_TRUE(xml::ReadField(read, "literal", literal));
    EXPECT_EQ(i32, -2147483647 - 1);
    EXPECT_EQ(i64, 9007199254740993);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(d, 0.1);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    EXPECT_EQ(literal, "Knight");
    for (size_t i = 0; i < std::size(texts); ++i) {
        // A non-empty start shows that reading an empty field really clears the string.
        std::string text = "unchanged";
        EXPECT_TRUE(xml::ReadField(read, FieldName(i).c_str(), text));
        EXPECT_EQ(text, texts[i]) << "field s" << i;
    }
}

TEST(Xml, MissingOrUnparsableFieldLeavesTheValueAlone) {
    xml::ParsedXml parsed = xml::Parse("<r><n>abc</n><b>maybe</b><f></f><empty/></r>");
    ASSERT_TRUE(parsed) << parsed.error;
    pugi::xml_node record = parsed.document->child("r");
    std::int32_t n = 5;
    bool b = true;
    float f = 1.5f;
    std::string s = "kept";
    // The same text is refused as a float and as an integer.
    EXPECT_FALSE(xml::ReadField(record, "n", f));
    EXPECT_FALSE(xml::ReadField(record, "n", n));
    EXPECT_FALSE(xml::ReadField(record, "b", b));
    // An empty element is no number, but as a string it counts as present and empty, as the last
    // read shows.
    EXPECT_FALSE(xml::ReadField(record, "f", f));
    EXPECT_FALSE(xml::ReadField(record, "absent", n));
    EXPECT_FALSE(xml::ReadField(record, "absent", s));
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(b);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(s, "kept");
    EXPECT_TRUE(xml::ReadField(record, "empty", s));
    EXPECT_EQ(s, "");
}

TEST(Xml, PrintsADeclarationAndIndents) {
    pugi::xml_document document;
    pugi::xml_node record = document.append_child("record");
    xml::AddField(record, "speed", 7.5f);
    EXPECT_EQ(xml::ToString(document),
              "<?xml version=\"1.0\"?>\n"
              "<record>\n"
              "  <speed>7.5</speed>\n"
              "</record>\n");
}

TEST(Xml, ParseReportsWhatWentWrong) {
    // Mismatched tags, empty input, text without a root element, and an attribute value without
    // quotes.
    for (const char* text : {"<a><b></a>", "", "no markup", "<a x=1/>"}) {
        SCOPED_TRACE(text);
        xml::ParsedXml parsed = xml::Parse(text);
        EXPECT_FALSE(parsed);
        EXPECT_FALSE(parsed.document.has_value());
        // The error gives the position in the input, so that a bad file can be repaired by hand.
        EXPECT_NE(parsed.error.find("at byte"), std::string::npos) << parsed.error;
    }
}

}  // namespace
}  // namespace brv

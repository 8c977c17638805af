/*
 * Checks that Base64 encoding and decoding undo each other, and that decoding accepts only the one
 * text the encoder would write.
 */
#include "engine/io/Base64.h"

#include <gtest/gtest.h>

namespace brv {
namespace {

TEST(Base64, EncodesTheStandardVectorsAndReadsThemBack) {
    const std::pair<std::string, std::string> table[] = {
        {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [bytes, text] : table) {
        EXPECT_EQ(EncodeBase64(bytes), text);
        EXPECT_EQ(DecodeBase64(text), bytes) << text;
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all += char(i);
    EXPECT_EQ(DecodeBase64(EncodeBase64(all)), all);
}

// In 'Zh==' and 'Zm9=' the last letter sets bits that belong to no byte, so they are second
// spellings of 'Zg==' and 'Zm8='.
TEST(Base64, RefusesTextThatIsNotCanonical) {
    for (const char* bad : {"Z", "Zg=", "Zg", "Zh==", "Zm9=", "Z===", "=Zg=", "Zg==Zg==", "Zm9v\n", "Zm 9", "Zm9*"})
        EXPECT_FALSE(DecodeBase64(bad)) << bad;
}

}  // namespace
}  // namespace brv

/*
 * Pins down the exact input rules of the Base64 coder and of the UUID and email checks with tables
 * of accepted and rejected text. The two helpers treat a missing value differently: the coder
 * hands back an empty optional, while the validators answer false.
 */
#include "Orbelin/Tools/Coder.h"
#include "Orbelin/Tools/Validator.h"
#include <gtest/gtest.h>

using Orbelin::Tools::Coder;
using Orbelin::Tools::Validator;

// The last case covers the two symbols that differ in the URL-safe alphabet: the bits of FB FF
// split into 62, 63 and 60, which are '+', '/' and '8'.
TEST(Coder, RoundTripsTheStandardAlphabetWithPadding) {
    struct Case {
        std::string text, base64;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {"\xC3\xA9\xE2\x82\xAC", "w6nigqw="},
        {std::string("\xFB\xFF", 2), "+/8="},
    };
    for (const auto& tc : cases) {
        EXPECT_EQ(Coder::EncodeBase64(tc.text), tc.base64);
        EXPECT_EQ(Coder::DecodeBase64(tc.base64), tc.text);
    }
    EXPECT_FALSE(Coder::EncodeBase64(std::nullopt));
    EXPECT_FALSE(Coder::DecodeBase64(std::nullopt));
}

TEST(Coder, RejectsWhatIsNotStrictBase64) {
    // "Zh==" has valid symbols and padding, but 'h' is 33 and leaves a 1 in the four bits that
    // must be zero.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v\n", "Zm 9", "Zh==", "Zm9=Zm9v", "-_8=", "===="})
        EXPECT_THROW(Coder::DecodeBase64(std::string(bad)), Coder::FormatError) << bad;
}

// Each brace is optional on its own, so an unmatched one still passes, but a space or a newline at
// either end does not.
TEST(Validator, UuidMatchesTheWholeText) {
    struct Case {
        const char* text;
        bool uuid;
    } cases[] = {
        {"0cebc71f-b75e-40f3-98f9-a0c6ca1d6d98", true},
        {"{0CEBC71F-B75E-40F3-98F9-A0C6CA1D6D98}", true},
        {"{0cebc71f-b75e-40f3-98f9-a0c6ca1d6d98", true},
        {"0cebc71f-b75e-40f3-98f9-a0c6ca1d6d98}", true},
        {"0cebc71f-b75e-40f3-98f9a0c6ca1d6d98", false},
        {" 0cebc71f-b75e-40f3-98f9-a0c6ca1d6d98", false},
        {"0cebc71f-b75e-40f3-98f9-a0c6ca1d6d98\n", false},
        {"0cebc71g-b75e-40f3-98f9-a0c6ca1d6d98", false},
        {"", false},
    };
    for (const auto& tc : cases) EXPECT_EQ(Validator::IsUuid(std::string(tc.text)), tc.uuid) << tc.text;
    EXPECT_FALSE(Validator::IsUuid(std::nullopt));
}

TEST(Validator, EmailIsSearchedAnywhereWithLooseDots) {
    EXPECT_TRUE(Validator::IsEmail(std::string("kid@portal.example")));
    EXPECT_TRUE(Validator::IsEmail(std::string("write to kid@portal.example today")));
    EXPECT_TRUE(Validator::IsEmail(std::string("kid@portalXexample")));  // the dots match any character
    EXPECT_FALSE(Validator::IsEmail(std::string("KID@PORTAL.EXAMPLE"))); // case-sensitive
    EXPECT_FALSE(Validator::IsEmail(std::string("no address")));
    EXPECT_FALSE(Validator::IsEmail(std::nullopt));
}

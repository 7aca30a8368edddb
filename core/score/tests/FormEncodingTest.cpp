// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/score/FormEncoding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vk {
namespace {

// Checks that encodeValue combines each byte with a key entry by exclusive or and writes it as two
// upper-case hex digits, that decodeValue reverses this, and that splitBody cuts a body into raw
// pairs. The expected digits are worked out from formScrambleKey through hexPair, so they follow
// the key if its entries change. Refused input shows up as std::nullopt, which the tests keep
// apart from an empty result.
std::string hexPair(unsigned value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%2.2X", value & 0xFFu);
    return text;
}

TEST(EncodeValue, EachByteIsExclusiveOredWithTheKeyEntryOfItsPosition)
{
    const std::string encoded = encodeValue("abc");
    EXPECT_EQ(encoded,
              hexPair('a' ^ formScrambleKey[0]) + hexPair('b' ^ formScrambleKey[1]) +
                  hexPair('c' ^ formScrambleKey[2]));
}

TEST(EncodeValue, TheNinthByteUsesTheFirstKeyEntryAgain)
{
    // Digits 16 and 17 belong to the byte at index 8, which takes entry 0 again, so equal input
    // bytes repeat the first pair.
    const std::string encoded = encodeValue("xxxxxxxxx");
    ASSERT_EQ(encoded.size(), 18u);
    EXPECT_EQ(encoded.substr(16), encoded.substr(0, 2));
    EXPECT_EQ(encoded.substr(16), hexPair('x' ^ formScrambleKey[0]));
}

TEST(EncodeValue, HighBytesGiveTwoUpperCaseDigits)
{
    // A signed char would be widened to a long run of Fs.
    const std::string value{static_cast<char>(0x80), static_cast<char>(0xFF), static_cast<char>(0xE5)};
    const std::string encoded = encodeValue(value);
    ASSERT_EQ(encoded.size(), 6u);
    EXPECT_EQ(encoded,
              hexPair(0x80 ^ formScrambleKey[0]) + hexPair(0xFF ^ formScrambleKey[1]) +
                  hexPair(0xE5 ^ formScrambleKey[2]));
    EXPECT_EQ(encoded.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST(EncodeValue, AnEmptyValueGivesAnEmptyText)
{
    EXPECT_EQ(encodeValue(""), "");
    EXPECT_EQ(decodeValue(""), std::string());
}

TEST(DecodeValue, UndoesEncodeValueForEveryByte)
{
    std::string every;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b)
        every += static_cast<char>(b);
    EXPECT_EQ(decodeValue(encodeValue(every)), every);
}

TEST(DecodeValue, ReadsLowerCaseDigitsAndRefusesWhatIsNotHex)
{
    std::string lower = encodeValue("Q");
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(decodeValue(lower), "Q");

    // Signs and blanks are listed because number parsers such as strtoul accept them.
    for (const char* bad : {"A", "ABC", "G0", "0G", "+1", " 1", "1 ", "%41"})
        EXPECT_EQ(decodeValue(bad), std::nullopt) << bad;
}

TEST(SplitBody, GivesThePairsInOrderWithoutDecodingThem)
{
    const auto pairs = splitBody("f1=AB&f2=16&f3=&x=%41");
    ASSERT_TRUE(pairs);
    const FormPairs expected{{"f1", "AB"}, {"f2", "16"}, {"f3", ""}, {"x", "%41"}};
    EXPECT_EQ(*pairs, expected);
}

TEST(SplitBody, RefusesAnEmptyBodyAndAPairWithoutEquals)
{
    // A trailing or leading & leaves an empty pair, which has no equals sign.
    for (const char* bad : {"", "f1", "f1=A&f2", "f1=A&", "&f1=A"})
        EXPECT_EQ(splitBody(bad), std::nullopt) << bad;
}

} // namespace
} // namespace vk

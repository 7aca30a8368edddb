// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/Lettering.h"

#include <gtest/gtest.h>

#include <string>

namespace vk {
namespace {

std::string row(const LetterMask& m, int y)
{
    std::string out;
    for (int x = 0; x < m.width; ++x)
        out += m.at(x, y) ? '#' : '.';
    return out;
}

TEST(Lettering, LettersStandSideBySideWithTheirSpacing)
{
    const LetterMask m = letterMask("PA", 1);
    // Two letters of four columns with one blank column between them.
    EXPECT_EQ(m.width, 4 + 1 + 4);
    EXPECT_EQ(m.height, 7);
    EXPECT_EQ(row(m, 0), "###...##.");
    EXPECT_EQ(row(m, 3), "###..####");
    EXPECT_EQ(row(m, 6), "#....#..#");
}

// As the score digits draw it: open, with no stroke inside that could make
// it an 8, and a column wider than the O so that "O0" reads as two signs.
TEST(Lettering, TheZeroIsOpenAndWiderThanTheO)
{
    const LetterMask zero = letterMask("0");
    ASSERT_EQ(zero.width, 5);
    ASSERT_EQ(zero.height, 7);
    EXPECT_EQ(row(zero, 0), ".###.");
    for (int y = 1; y < 6; ++y)
        EXPECT_EQ(row(zero, y), "#...#") << y;
    EXPECT_EQ(row(zero, 6), ".###.");
    EXPECT_EQ(letterMask("O").width, 4);

    // The glyphs the art generator letters the screens with are these.
    const LetterGlyph* glyph = letterGlyph(U'0');
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(std::string(glyph->rows.front()), ".###.");
    EXPECT_EQ(letterGlyph(U'ö'), letterGlyph(U'Ö'));
    EXPECT_EQ(letterGlyph(U'\uFFFD'), nullptr);
    EXPECT_EQ(decodeLetters("Å\xC3"), std::u32string(U"Å\uFFFD"));
}

TEST(Lettering, LowerCaseIsDrawnAsCapitals)
{
    const LetterMask upper = letterMask("PAUSED");
    const LetterMask lower = letterMask("paused");
    EXPECT_EQ(upper.width, lower.width);
    EXPECT_EQ(upper.ink, lower.ink);
}

TEST(Lettering, AnAccentRaisesTheWholeLineByTwoRows)
{
    const LetterMask m = letterMask("AÖ", 1);
    EXPECT_EQ(m.height, 9);
    // The plain capital keeps its base line: its top row is the third.
    EXPECT_EQ(row(m, 0).substr(0, 4), "....");
    EXPECT_EQ(row(m, 2).substr(0, 4), ".##.");
    // The umlaut's dots are on the first row.
    EXPECT_EQ(row(m, 0).substr(5, 4), "#..#");
}

TEST(Lettering, UnknownCharactersAndBrokenUtf8AreLeftOut)
{
    // The literal is split because a hex escape would otherwise take the following A as one more
    // digit.
    EXPECT_EQ(letterMask("A\x01"
                         "A")
                  .width,
              letterMask("AA").width);
    // A lead byte with nothing after it. The next case is a complete euro sign, which has no
    // glyph.
    EXPECT_EQ(letterMask("A\xC3").width, letterMask("A").width);
    EXPECT_EQ(letterMask("A\xE2\x82\xAC"
                         "A")
                  .width,
              letterMask("AA").width);
    const LetterMask none = letterMask("");
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
    // Reading outside the mask gives blank.
    EXPECT_FALSE(none.at(0, 0));
}

TEST(Lettering, KnowsTheCaptionsCharacters)
{
    for (const char32_t c : std::u32string(U"PAUS/PAUSED0123456789ÅÄÖÉ"))
        EXPECT_TRUE(hasGlyph(c)) << static_cast<unsigned>(c);
    EXPECT_FALSE(hasGlyph(U'€'));
}

} // namespace
} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/demo/InputScript.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vk::demo {
namespace {

// Feeds short scripts to InputScript::parse and checks either the script's answers tick by tick or
// the exact error text. The tests that parse go through this helper, which wraps the text in a
// stream; a refused script comes back as an empty optional, with the reason in `error`. The cases
// cover key lines, the directives written as comments (format, seed, late ticks, holds) and the
// limits on ticks and holds.
std::optional<InputScript> parse(const std::string& text, std::string& error)
{
    std::istringstream in(text);
    return InputScript::parse(in, error);
}

TEST(InputScript, KeysHoldFromTheirTickUntilTheNextLine)
{
    std::string error;
    auto script = parse("# a game\n3 F   # fire\n\n5 RD\n9 -\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->lastTick(), 9u);
    const KeyMask fire = keyBit(Key::Space);
    const KeyMask rightDown = keyBit(Key::Right) | keyBit(Key::Down);
    // The index is the tick. Nothing is held before the first line at 3, fire holds through 4, RD
    // holds from 5 to 8, and tick 10, past the last line, still answers with that line's empty
    // mask.
    const KeyMask expected[] = {0, 0, 0, fire, fire, rightDown, rightDown, rightDown, rightDown, 0, 0};
    for (std::uint64_t t = 0; t < std::size(expected); ++t)
        EXPECT_EQ(script->keysAt(t), expected[t]) << "tick " << t;
}

TEST(InputScript, EveryLetterNamesOneKey)
{
    // Seven letters fill exactly the low seven bits, so two letters sharing a bit would leave a
    // gap and fail here.
    EXPECT_EQ(parseKeys("RDLUFSN"), KeyMask{0x7F});
    EXPECT_EQ(parseKeys("S"), keyBit(Key::Return));
    EXPECT_EQ(parseKeys("N"), keyBit(Key::F1));
    EXPECT_EQ(formatKeys(keyBit(Key::Up) | keyBit(Key::Space)), "UF");
    EXPECT_EQ(formatKeys(0), "-");
    // Letters are case-sensitive, and '-' means no keys only when it stands alone.
    EXPECT_FALSE(parseKeys("r"));
    EXPECT_FALSE(parseKeys("R-"));
}

TEST(InputScript, BadLinesAreRefusedWithTheirNumber)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text fails on its last line, so the two-line cases show that numbering starts at 1 and
    // counts the good line before. A repeated tick is refused like a falling one: 4 after 4 does
    // not increase.
    const Case cases[] = {
        {"0 -\nx F\n", "line 2: bad tick number 'x'"},
        {"0 Q\n", "line 1: bad keys 'Q' (use - or letters of RDLUFSN)"},
        {"4 F\n4 -\n", "line 2: ticks must increase from line to line"},
        {"1\n", "line 1: expected 'TICK KEYS'"},
        {"1 F R\n", "line 1: expected 'TICK KEYS'"},
        {"-1 F\n", "line 1: bad tick number '-1'"},
        // One past it would wrap to tick 0 and run nothing.
        {"0 F\n18446744073709551615 -\n",
         "line 2: tick 18446744073709551615 is beyond the last tick a run can reach (49999999)"},
        {"50000000 F\n", "line 1: tick 50000000 is beyond the last tick a run can reach (49999999)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// Scripts are edited by hand on any system: words are split by any of the
// six blanks, lines may end in CR, and a line of blanks is empty.
TEST(InputScript, WordsAreSeparatedByAnyBlank)
{
    std::string error;
    auto plain = parse("# demo format: 2\n# seed: 4\n# late: 2-3\n# hold: 1 6\n1 F\n4 RD\n", error);
    ASSERT_TRUE(plain) << error;
    // Says the same as `plain`. Some directives also lose the space after '#', and one line holds
    // nothing but blanks; neither may change the meaning.
    auto blanks =
        parse("#\tdemo\tformat:\t2\r\n#seed:\v4\r\n# late:  2-3 \f\n#hold: 1\t6\n \t\r\n\t1\tF\r\n\v4 RD  ", error);
    ASSERT_TRUE(blanks) << error;
    EXPECT_EQ(blanks->format(), plain->format());
    EXPECT_EQ(blanks->seed(), plain->seed());
    EXPECT_EQ(blanks->holdAfter(1), 6u);
    EXPECT_EQ(blanks->lastTick(), plain->lastTick());
    for (std::uint64_t t = 0; t <= 5; ++t) {
        EXPECT_EQ(blanks->keysAt(t), plain->keysAt(t)) << "tick " << t;
        EXPECT_EQ(blanks->drawnAt(t), plain->drawnAt(t)) << "tick " << t;
    }
    // The tab splits off R as a third word, one more than a key line may have.
    EXPECT_FALSE(parse("1 F\tR\r\n", error));
    EXPECT_EQ(error, "line 1: expected 'TICK KEYS'");
    // The byte \x01 is a control character but not a blank, so the second line is a single word
    // without keys. R is no hex digit, so the escape ends before it.
    EXPECT_FALSE(parse("1\tF\r\n2\x01R\n", error));
    EXPECT_EQ(error, "line 2: expected 'TICK KEYS'");
}

TEST(InputScript, TheLastTickARunCanReachIsAccepted)
{
    std::string error;
    // Ticks count from 0, so with maxTicks at 50000000 the last one is 49999999.
    auto script = parse("49999999 F\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->lastTick(), maxTicks - 1);
}

TEST(InputScript, LateLinesSayWhichTicksWereNotDrawn)
{
    std::string error;
    // Out of order, touching and overlapping stretches read as their union.
    auto script = parse("# demo format: 2\n0 -\n# late: 0-2\n# late: 9\n# late: 3\n# late: 6-7\n"
                        "# late: 7-8\n20 F\n",
                        error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->recordsDrawing());
    std::string drawn;
    for (std::uint64_t t = 0; t < 12; ++t)
        drawn += script->drawnAt(t) ? 'D' : '.';
    // Ticks 0 to 3 and 6 to 9 are late, which leaves 4, 5, 10 and 11 drawn.
    EXPECT_EQ(drawn, "....DD....DD");
    // Neighbours join as well as overlaps: 0-2 and 3 become 0-3, while 6-7, 7-8 and 9 become 6-9.
    // Five lines therefore leave two stretches, in rising order although 9 was given before 3.
    ASSERT_EQ(script->lateTicks().size(), 2u);
    EXPECT_EQ(script->lateTicks()[1].first, 6u);
    EXPECT_EQ(script->lateTicks()[1].last, 9u);
}

TEST(InputScript, AScriptWithoutAFormatLineDrewEveryTickButTheFirst)
{
    std::string error;
    auto script = parse("# seed: 4\n0 R\n5 -\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->format(), 1);
    EXPECT_FALSE(script->recordsDrawing());
    EXPECT_FALSE(script->drawnAt(0));
    // Runs past the last line at tick 5, since ticks beyond the script's end must count as drawn
    // too.
    for (std::uint64_t t = 1; t < 8; ++t)
        EXPECT_TRUE(script->drawnAt(t)) << t;
    // Format 2 without late lines drew its first tick too.
    script = parse("# demo format: 2\n0 R\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_TRUE(script->drawnAt(0));
}

TEST(InputScript, DirectivesAReplayDependsOnAreRefusedWhenBad)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const char* const badLate = "bad late ticks (use '# late: TICK' or '# late: FIRST-LAST', below 50000000)";
    // The last late case ends at 2^64, one more than 64 bits hold. A reader that wrapped it to 0
    // would see the valid stretch 0-0 and accept the line.
    const Case cases[] = {
        {"# late: x\n", badLate},
        {"# late:\n", badLate},
        {"# late: 5-\n", badLate},
        {"# late: -5\n", badLate},
        {"# late: 7-3\n", badLate},
        {"# late: 3 4\n", badLate},
        {"# late: 50000000\n", badLate},
        {"# late: 0-18446744073709551616\n", badLate},
        {"# demo format: two\n", "bad demo format line"},
        {"# demo format: 0\n", "bad demo format line"},
        {"# demo format: 3\n", "demo format 3 is newer than this program reads (2)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(std::string("0 -\n") + c.text, error)) << c.text;
        EXPECT_EQ(error, std::string("line 2: ") + c.error) << c.text;
    }
    // A comment that merely starts like one is a comment.
    std::string error;
    // The first comment lacks "format:" after "demo", and the second only begins with the letters
    // of "late", so its 'x' is not read as a tick.
    EXPECT_TRUE(parse("# demo of the second level\n# lateness: x\n0 -\n", error)) << error;
}

TEST(InputScript, HoldsInAnyOrderAndTheLastForATickCounts)
{
    std::string error;
    auto script = parse("0 -\n# hold: 9 2\n# hold: 4 5\n# hold: 9 7\n# hold: 1 3\n12 -\n", error);
    ASSERT_TRUE(script) << error;
    // Tick 9 is named twice and answers 7, not 2 or their sum 9. Ticks without a hold answer 0.
    const std::uint32_t expected[] = {0, 3, 0, 0, 5, 0, 0, 0, 0, 7, 0};
    for (std::uint64_t t = 0; t < std::size(expected); ++t)
        EXPECT_EQ(script->holdAfter(t), expected[t]) << "tick " << t;
}

TEST(InputScript, TooManyHoldsAreRefused)
{
    std::string text = "0 -\n";
    for (std::size_t i = 0; i <= maxHolds; ++i)
        text += "# hold: " + std::to_string(i) + " 1\n";
    std::string error;
    EXPECT_FALSE(parse(text, error));
    EXPECT_EQ(error, "line " + std::to_string(maxHolds + 2) + ": more than " + std::to_string(maxHolds) + " holds");
}

TEST(InputScript, KeysAreAnsweredInAnyOrder)
{
    std::string error;
    auto script = parse("2 F\n5 R\n", error);
    ASSERT_TRUE(script) << error;
    // The ticks jump back from 6 to 1 and then forward to 5, so a lookup that only moved forward
    // through the lines would answer wrongly.
    EXPECT_EQ(script->keysAt(6), keyBit(Key::Right));
    EXPECT_EQ(script->keysAt(3), keyBit(Key::Space));
    EXPECT_EQ(script->keysAt(1), 0);
    EXPECT_EQ(script->keysAt(5), keyBit(Key::Right));
}

} // namespace
} // namespace vk::demo

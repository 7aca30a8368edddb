// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/demo/InputScript.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vk::demo {
namespace {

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
    const KeyMask expected[] = {0, 0, 0, fire, fire, rightDown, rightDown, rightDown, rightDown, 0, 0};
    for (std::uint64_t t = 0; t < std::size(expected); ++t)
        EXPECT_EQ(script->keysAt(t), expected[t]) << "tick " << t;
}

TEST(InputScript, EveryLetterNamesOneKey)
{
    EXPECT_EQ(parseKeys("RDLUFSN"), KeyMask{0x7F});
    EXPECT_EQ(parseKeys("S"), keyBit(Key::Return));
    EXPECT_EQ(parseKeys("N"), keyBit(Key::F1));
    EXPECT_EQ(formatKeys(keyBit(Key::Up) | keyBit(Key::Space)), "UF");
    EXPECT_EQ(formatKeys(0), "-");
    EXPECT_FALSE(parseKeys("r"));
    EXPECT_FALSE(parseKeys("R-"));
}

TEST(InputScript, BadLinesAreRefusedWithTheirNumber)
{
    struct Case {
        const char* text;
        const char* error;
    };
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

TEST(InputScript, TheLastTickARunCanReachIsAccepted)
{
    std::string error;
    auto script = parse("49999999 F\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->lastTick(), maxTicks - 1);
}

} // namespace
} // namespace vk::demo

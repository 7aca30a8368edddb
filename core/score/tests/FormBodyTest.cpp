// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/score/FormBody.h"

#include "core/score/ReceivedForm.h"

#include <gtest/gtest.h>

#include <string>

namespace vk {
namespace {

// Checks the body that buildBody makes, both field by field against expected values and by reading
// it back with readForm, and checks measureMachineFacts with a clock of its own. The tests start
// from the same example form and facts and change only what they are about, so new example values
// mean new expected strings as well.
ScoreForm exampleForm()
{
    ScoreForm form;
    form.userName = "anna@example.se";
    form.password = "hemligt";
    form.score = 312;
    form.gameTime = 754000;
    form.lifetimePlayTime = 9120000;
    return form;
}

// The checksum is above the signed 32-bit range on purpose: it must be sent as 3237998081, and a
// signed conversion would show as a negative number.
MachineFacts exampleFacts() { return MachineFacts{48213, "CPU INTEL PENTIUM", {0xC0FFEE01u, 1234567u}}; }

// Gives the value still encoded, so callers compare with encodeValue. The body must be one that
// splitBody accepts. A missing name fails the test without stopping it.
std::string field(const std::string& body, const std::string& name)
{
    const auto pairs = splitBody(body);
    for (const auto& [key, value] : *pairs)
        if (key == name)
            return value;
    ADD_FAILURE() << "no field " << name;
    return {};
}

TEST(BuildBody, HasEveryFieldInOrderWithOnlyTheGameNumberInPlain)
{
    const std::string body = buildBody(exampleForm(), exampleFacts());
    // The last two fields are derived: score and name run together, and 1234567 + 312 = 1234879.
    const std::string expected = "f1=" + encodeValue("anna@example.se") + "&f2=16" + "&f3=" + encodeValue("hemligt") +
        "&f4=" + encodeValue("312") + "&f5=" + encodeValue("754000") + "&f5b=" + encodeValue("9120000") +
        "&f6=" + encodeValue("48213") + "&f7=" + encodeValue("CPU INTEL PENTIUM") + "&f8=" + encodeValue("3237998081") +
        "&f9=" + encodeValue("1234567") + "&fa=" + encodeValue("312anna@example.se") + "&fb=" + encodeValue("1234879");
    EXPECT_EQ(body, expected);
    // Hexadecimal digits, the small letters of the field names and the separators are all that may
    // occur, so nothing in the body needs percent-encoding.
    EXPECT_EQ(body.find_first_not_of("0123456789ABCDEFfab=&"), std::string::npos);
}

TEST(BuildBody, ReadsBackAsTheServerReadsIt)
{
    const FormReading reading = readForm(buildBody(exampleForm(), exampleFacts()));
    // Ends the test here on a problem, since the form's values count only in a reading that is ok.
    ASSERT_TRUE(reading.ok()) << describe(reading.problem) << " in " << reading.field;
    EXPECT_EQ(reading.form.userName, "anna@example.se");
    EXPECT_EQ(reading.form.password, "hemligt");
    EXPECT_EQ(reading.form.score, 312);
    EXPECT_EQ(reading.form.programChecksum, 0xC0FFEE01u);
}

TEST(BuildBody, ScoreZeroPutsTheDigitZeroBeforeTheName)
{
    ScoreForm form = exampleForm();
    form.score = 0;
    const std::string body = buildBody(form, exampleFacts());
    EXPECT_EQ(field(body, "fa"), encodeValue("0anna@example.se"));
    EXPECT_EQ(field(body, "fb"), encodeValue("1234567"));
}

TEST(BuildBody, ALongestNameFillsItsFields)
{
    ScoreForm form = exampleForm();
    // "@example.se" is 11 characters, so 53 letters before it reach the limit of 64. Each byte
    // becomes two digits: 128 for the name, 134 with the three digits of the score.
    form.userName = std::string(loginUserNameLength - 11, 'n') + "@example.se";
    ASSERT_EQ(form.userName.size(), 64u);
    const std::string body = buildBody(form, exampleFacts());
    EXPECT_EQ(field(body, "f1").size(), 128u);
    EXPECT_EQ(field(body, "fa").size(), 2u * (3 + 64));
}

TEST(BuildBody, NumbersAreSentAsTheFormsThirtyTwoBitTypes)
{
    ScoreForm form = exampleForm();
    form.lifetimePlayTime = -5; // a total past 2^31 milliseconds
    MachineFacts facts = exampleFacts();
    facts.program = {0xFFFFFFFFu, 0xFFFFFFF0u};
    const std::string body = buildBody(form, facts);
    EXPECT_EQ(field(body, "f5b"), encodeValue("-5"));
    EXPECT_EQ(field(body, "f8"), encodeValue("4294967295"));
    EXPECT_EQ(field(body, "f9"), encodeValue("4294967280"));
    // 0xFFFFFFF0 + 312 wraps to 296.
    EXPECT_EQ(field(body, "fb"), encodeValue("296"));
    // readForm wraps its expected sum in the same way, so the two ends agree even on these
    // extremes.
    EXPECT_TRUE(readForm(body).ok());
}

TEST(MeasureMachineFacts, CountsSpeedAndReadsThisProgram)
{
    class FastClock final : public SecondsClock {
    public:
        // Four readings in a row give the same second before it moves on, so the count is exact
        // and the test does not wait for real time.
        std::int64_t seconds() override { return readings++ / 4; }
        int readings = 0;
    } clock;
    const MachineFacts facts = measureMachineFacts(clock);
    EXPECT_EQ(facts.speedCount, 7);
    // Compared with the function's own answer, since the name depends on the processor the test is
    // built for.
    EXPECT_EQ(facts.processorName, processorName());
    EXPECT_EQ(facts.program, programChecksum());
}

} // namespace
} // namespace vk

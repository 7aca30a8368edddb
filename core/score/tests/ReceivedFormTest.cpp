// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/score/ReceivedForm.h"

#include "core/score/FormBody.h"

#include <gtest/gtest.h>

#include <string>

namespace vk {
namespace {

// Checks readForm against bodies written by buildBody, so the writer and the reader of the form
// are held to the same layout. goodForm and goodFacts feed goodBody, and withField splits that
// body, swaps one raw value and joins it again, which leaves a single thing wrong in each such
// case. A failed reading is judged by its problem and by the field it names.
ScoreForm goodForm()
{
    ScoreForm form;
    form.userName = "per@example.se";
    // Fifteen characters but 16 bytes in UTF-8, since ö takes two. That is the longest password
    // accepted: 17 bytes are refused further down.
    form.password = "lösen16tecken!!";
    form.score = 95;
    form.gameTime = 60000;
    form.lifetimePlayTime = 120000;
    return form;
}

MachineFacts goodFacts() { return MachineFacts{1000, "CPU UNKNOWN", {77u, 4096u}}; }

std::string goodBody() { return buildBody(goodForm(), goodFacts()); }

// The body with one field's raw value replaced.
std::string withField(const std::string& name, const std::string& raw)
{
    // Dereferencing relies on the good body being splittable. A name that is not in the body
    // changes nothing, so a misspelt one would give back the good body.
    auto pairs = *splitBody(goodBody());
    std::string body;
    for (auto& [key, value] : pairs) {
        // The value goes in as it stands, so a case that needs scrambled text must call
        // encodeValue itself.
        if (key == name)
            value = raw;
        // The body is empty only before the first pair, so the separator falls between pairs and
        // none is left at the end, where splitBody would refuse it.
        body += (body.empty() ? "" : "&") + key + "=" + value;
    }
    return body;
}

TEST(ReadForm, ReadsEveryFieldOfAGoodForm)
{
    const FormReading reading = readForm(goodBody());
    ASSERT_TRUE(reading.ok()) << describe(reading.problem);
    const ReceivedForm& form = reading.form;
    EXPECT_EQ(form.userName, "per@example.se");
    EXPECT_EQ(form.gameNumber, 16);
    EXPECT_EQ(form.password, "lösen16tecken!!");
    EXPECT_EQ(form.score, 95);
    EXPECT_EQ(form.gameTime, 60000);
    EXPECT_EQ(form.lifetimePlayTime, 120000);
    EXPECT_EQ(form.speedCount, 1000);
    EXPECT_EQ(form.processorName, "CPU UNKNOWN");
    EXPECT_EQ(form.programChecksum, 77u);
    EXPECT_EQ(form.programLength, 4096u);
}

TEST(ReadForm, TheOrderOfTheFieldsDoesNotMatter)
{
    auto pairs = *splitBody(goodBody());
    std::string body;
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
        body += (body.empty() ? "" : "&") + it->first + "=" + it->second;
    EXPECT_TRUE(readForm(body).ok());
}

TEST(ReadForm, FindsWhatIsWrongAndWhere)
{
    const std::string name64 = std::string(64, 'a');
    // The game number travels as plain digits, so 17 is readable but wrong, while a scrambled 16
    // is not a number at all. The score 2147483648 is one more than a signed 32-bit integer holds.
    // A second f4 is refused even though it repeats the same 95. The value given for fa starts
    // with 96 while f4 still says 95, so both decode and only their comparison fails.
    const struct {
        const char* name;
        std::string body;
        FormProblem problem;
        std::string field;
    } cases[] = {
        {"empty body", "", FormProblem::malformedBody, ""},
        {"pair without =", goodBody() + "&x", FormProblem::malformedBody, ""},
        {"unknown field", goodBody() + "&fc=00", FormProblem::unknownField, "fc"},
        {"repeated field", goodBody() + "&f4=" + encodeValue("95"), FormProblem::repeatedField, "f4"},
        {"missing field", goodBody().substr(0, goodBody().find("&fb=")), FormProblem::missingField, "fb"},
        {"odd length", withField("f3", "ABC"), FormProblem::badEncoding, "f3"},
        {"not hex", withField("f1", "ZZ"), FormProblem::badEncoding, "f1"},
        {"score not a number", withField("f4", encodeValue("9x")), FormProblem::notANumber, "f4"},
        {"score with a plus", withField("f4", encodeValue("+95")), FormProblem::notANumber, "f4"},
        {"score too large", withField("f4", encodeValue("2147483648")), FormProblem::notANumber, "f4"},
        {"negative length", withField("f9", encodeValue("-1")), FormProblem::notANumber, "f9"},
        {"game number scrambled", withField("f2", encodeValue("16")), FormProblem::notANumber, "f2"},
        {"another game", withField("f2", "17"), FormProblem::wrongGameNumber, "f2"},
        {"empty user name", withField("f1", ""), FormProblem::emptyText, "f1"},
        {"empty password", withField("f3", ""), FormProblem::emptyText, "f3"},
        {"65-byte user name", withField("f1", encodeValue(name64 + "b")), FormProblem::textTooLong, "f1"},
        {"17-byte password", withField("f3", encodeValue(std::string(17, 'p'))), FormProblem::textTooLong, "f3"},
        {"unknown processor", withField("f7", encodeValue("CPU Z80")), FormProblem::unknownProcessor, "f7"},
        {"fa of another score", withField("fa", encodeValue("96per@example.se")), FormProblem::fieldsDisagree, "fa"},
        {"fb of another length", withField("fb", encodeValue("4192")), FormProblem::fieldsDisagree, "fb"},
    };
    for (const auto& c : cases) {
        const FormReading reading = readForm(c.body);
        EXPECT_EQ(reading.problem, c.problem) << c.name << ": " << describe(reading.problem);
        // The field stays empty when the body as a whole cannot be split, because no single field
        // is to blame.
        EXPECT_EQ(reading.field, c.field) << c.name;
    }
}

TEST(ReadForm, TakesANameOfSixtyFourBytes)
{
    ScoreForm form = goodForm();
    // 53 letters and the 11 bytes of the ending make exactly 64, the longest name taken; the table
    // above refuses 65.
    form.userName = std::string(53, 'n') + "@example.se";
    const FormReading reading = readForm(buildBody(form, goodFacts()));
    ASSERT_TRUE(reading.ok()) << describe(reading.problem);
    EXPECT_EQ(reading.form.userName.size(), 64u);
}

} // namespace
} // namespace vk

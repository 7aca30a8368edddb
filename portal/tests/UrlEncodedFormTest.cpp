// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/form/UrlEncodedForm.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace vk::portal {
namespace {

// Runs the URL-encoded form parser over a table of bodies, each with a label, the expected success
// and the fields in the order they should come back. One parameterised test compares the parsed
// pairs with that list, and separate tests cover lookup by name, the cap on fields and a round
// trip through the encoder. The failing cases list no fields, so a failed parse must leave none
// behind.
struct FormCase {
    const char* what;
    std::string body;
    bool ok;
    std::vector<std::pair<std::string, std::string>> fields;
};

class UrlEncodedFormCases : public ::testing::TestWithParam<FormCase> {};

TEST_P(UrlEncodedFormCases, ReadsFieldsInOrder)
{
    const FormCase& c = GetParam();
    const UrlEncodedForm form = parseUrlEncodedForm(c.body);
    EXPECT_EQ(form.ok(), c.ok) << form.error;
    // Plain pairs let one comparison cover names, values, order and repeats together.
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& field : form.fields)
        got.emplace_back(field.name, field.value);
    EXPECT_EQ(got, c.fields);
}

// The first name is split after \x85 because a hex escape takes in every hex digit that follows,
// and the b and e of "berg" would join it. The zero byte is built by count, since a string made
// from a bare literal would end before it.
INSTANTIATE_TEST_SUITE_P(Bodies, UrlEncodedFormCases,
                         ::testing::Values(FormCase{"empty body", "", true, {}},
                                           FormCase{"plus is a space, escapes are bytes",
                                                    "namn=Anna+%C3%85berg&mail=a%40b.se",
                                                    true,
                                                    {{"namn",
                                                      "Anna \xC3\x85"
                                                      "berg"},
                                                     {"mail", "a@b.se"}}},
                                           FormCase{"lower-case escapes", "x=%3c%3E", true, {{"x", "<>"}}},
                                           FormCase{
                                               "empty pieces skipped", "&a=1&&b=2&", true, {{"a", "1"}, {"b", "2"}}},
                                           FormCase{"piece without equals", "flag&a=", true, {{"flag", ""}, {"a", ""}}},
                                           FormCase{"only the first equals splits", "a=b=c", true, {{"a", "b=c"}}},
                                           FormCase{"repeated names kept", "a=1&a=2", true, {{"a", "1"}, {"a", "2"}}},
                                           FormCase{"escape cut short at the end", "a=%4", false, {}},
                                           FormCase{"bare percent at the end", "a=%", false, {}},
                                           FormCase{"escape with a non hex digit", "a=%G1", false, {}},
                                           FormCase{"bad escape in a name", "%zz=1", false, {}},
                                           FormCase{"escaped zero byte", "a=%00", true, {{"a", std::string(1, '\0')}}}),
                         testsupport::NameByWhat{});

// A value comes back only when its name occurs exactly once. Both b, there twice, and c, absent,
// give nothing; count tells them apart.
TEST(UrlEncodedForm, SingleIsNothingForMissingAndRepeatedNames)
{
    const UrlEncodedForm form = parseUrlEncodedForm("a=1&b=2&b=3");
    EXPECT_EQ(form.single("a"), "1");
    EXPECT_FALSE(form.single("b"));
    EXPECT_FALSE(form.single("c"));
    EXPECT_EQ(form.count("b"), 2);
}

TEST(UrlEncodedForm, TooManyFieldsIsAnError)
{
    std::string body;
    // Makes f0 to f64, 65 fields; the last & adds only an empty piece, which is skipped. The
    // default cap is thus below 65, and a cap of 65 still admits 65.
    for (int i = 0; i < 65; ++i)
        body += "f" + std::to_string(i) + "=1&";
    EXPECT_FALSE(parseUrlEncodedForm(body).ok());
    EXPECT_TRUE(parseUrlEncodedForm(body, 65).ok());
}

TEST(UrlEncodedForm, EncodeThenParseGivesEveryByteBack)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const UrlEncodedForm form = parseUrlEncodedForm("v=" + encodeFormValue(all));
    ASSERT_TRUE(form.ok());
    EXPECT_EQ(form.single("v"), all);
}

} // namespace
} // namespace vk::portal

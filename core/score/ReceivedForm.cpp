// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/score/ReceivedForm.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

namespace vk {

namespace {

// Turns a form body into typed values and stops at the first problem. readForm splits the body
// into pairs, files each value in Reader under its FormField, decoding the scrambled ones, and
// then makes sure no field is absent. Only after that do Reader's helpers convert and bound the
// values, and the last checks compare fields that depend on each other. The helpers note problem
// and field in the shared reading and return false, so a chain of && ends at the first failure.
// Positions in formFieldNames are cast to FormField and back, so the two must keep the same order.
constexpr std::size_t longestProcessorName()
{
    std::size_t longest = 0;
    for (const std::string_view name : knownProcessorNames)
        longest = std::max(longest, name.size());
    return longest;
}

// The whole text has to be the number: "312" gives 312, while "312 " and "12a" end early and give
// nothing. A minus is taken for signed types only, so "-1" is no unsigned number.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text)
{
    // Only what "%d" and "%u" write: an optional minus for signed numbers,
    // then digits, nothing around them.
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The error covers text without digits and numbers out of range, such as "2147483648" for a
    // signed 32-bit field; the end pointer covers leftovers after the digits.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

struct Reader {
    FormReading reading;
    std::array<std::string, formFieldCount> values;

    // Returns false so that a helper can report and give up in one statement. The form keeps
    // whatever was filled before, so it means something only when the reading is ok.
    bool fail(FormProblem problem, FormField field)
    {
        reading.problem = problem;
        reading.field = std::string(fieldName(field));
        return false;
    }

    const std::string& value(FormField field) const { return values[static_cast<std::size_t>(field)]; }

    bool number(FormField field, std::int32_t& into)
    {
        const auto parsed = parseNumber<std::int32_t>(value(field));
        if (!parsed)
            return fail(FormProblem::notANumber, field);
        into = *parsed;
        return true;
    }

    bool unsignedNumber(FormField field, std::uint32_t& into)
    {
        const auto parsed = parseNumber<std::uint32_t>(value(field));
        if (!parsed)
            return fail(FormProblem::notANumber, field);
        into = *parsed;
        return true;
    }

    // The limit is inclusive and counts bytes. The text is stored before it is judged, so a
    // refused one stays in the form.
    bool text(FormField field, std::string& into, std::size_t longest)
    {
        into = value(field);
        if (into.empty())
            return fail(FormProblem::emptyText, field);
        if (into.size() > longest)
            return fail(FormProblem::textTooLong, field);
        return true;
    }
};

} // namespace

FormReading readForm(std::string_view body)
{
    Reader reader;
    const auto pairs = splitBody(body);
    if (!pairs) {
        reader.reading.problem = FormProblem::malformedBody;
        return reader.reading;
    }

    // Kept apart from the values, because an empty string there cannot tell a field that never
    // came from one that came empty.
    std::array<bool, formFieldCount> seen{};
    for (const auto& [name, raw] : *pairs) {
        const auto found = std::find(formFieldNames.begin(), formFieldNames.end(), name);
        // A name outside the list has no FormField to hand to fail, so the name is reported as
        // received.
        if (found == formFieldNames.end()) {
            reader.reading.problem = FormProblem::unknownField;
            reader.reading.field = name;
            return reader.reading;
        }
        const auto index = static_cast<std::size_t>(found - formFieldNames.begin());
        const auto field = static_cast<FormField>(index);
        // Tested before storing, so a second value never replaces the first, even when the two are
        // equal.
        if (seen[index]) {
            reader.fail(FormProblem::repeatedField, field);
            return reader.reading;
        }
        seen[index] = true;
        if (!isScrambled(field)) {
            reader.values[index] = raw;
            continue;
        }
        auto decoded = decodeValue(raw);
        if (!decoded) {
            reader.fail(FormProblem::badEncoding, field);
            return reader.reading;
        }
        reader.values[index] = std::move(*decoded);
    }
    // Runs in FormField order, so with several fields absent the lowest one is named, whatever
    // order the body had.
    for (std::size_t i = 0; i < formFieldCount; ++i)
        if (!seen[i]) {
            reader.fail(FormProblem::missingField, static_cast<FormField>(i));
            return reader.reading;
        }

    ReceivedForm& form = reader.reading.form;
    std::int32_t lengthPlusScore = 0;
    // The order of these calls decides which problem is reported when there are several. The sum
    // goes to a local variable, since it serves only the comparison below.
    const bool read = reader.text(FormField::userName, form.userName, loginUserNameLength) &&
        reader.number(FormField::gameNumber, form.gameNumber) &&
        reader.text(FormField::password, form.password, loginPasswordLength) &&
        reader.number(FormField::score, form.score) && reader.number(FormField::gameTime, form.gameTime) &&
        reader.number(FormField::lifetimePlayTime, form.lifetimePlayTime) &&
        reader.number(FormField::speedCount, form.speedCount) &&
        reader.text(FormField::processorName, form.processorName, longestProcessorName()) &&
        reader.unsignedNumber(FormField::programChecksum, form.programChecksum) &&
        reader.unsignedNumber(FormField::programLength, form.programLength) &&
        reader.number(FormField::lengthPlusScore, lengthPlusScore);
    if (!read)
        return reader.reading;

    if (form.gameNumber != portalGameNumber) {
        reader.fail(FormProblem::wrongGameNumber, FormField::gameNumber);
        return reader.reading;
    }
    if (std::find(knownProcessorNames.begin(), knownProcessorNames.end(), form.processorName) ==
        knownProcessorNames.end()) {
        reader.fail(FormProblem::unknownProcessor, FormField::processorName);
        return reader.reading;
    }
    if (reader.value(FormField::scoreAndUserName) != std::to_string(form.score) + form.userName) {
        reader.fail(FormProblem::fieldsDisagree, FormField::scoreAndUserName);
        return reader.reading;
    }
    // The game adds in 32 bits, so the sum wraps as it does there.
    const auto expectedSum = static_cast<std::int32_t>(form.programLength + static_cast<std::uint32_t>(form.score));
    // Compared as signed numbers, because that is how the field was parsed: length 2147483647 with
    // score 1 is expected as -2147483648. Adding unsigned keeps the wrap defined, where signed
    // overflow would not be.
    if (lengthPlusScore != expectedSum) {
        reader.fail(FormProblem::fieldsDisagree, FormField::lengthPlusScore);
        return reader.reading;
    }
    return reader.reading;
}

const char* describe(FormProblem problem)
{
    // No default label, so a compiler can point out a problem added without a text; the return
    // below serves values outside the enumeration.
    switch (problem) {
    case FormProblem::none: return "the form is readable";
    case FormProblem::malformedBody: return "the body is not a form";
    case FormProblem::unknownField: return "the form has a field it should not have";
    case FormProblem::missingField: return "the form lacks a field";
    case FormProblem::repeatedField: return "the form repeats a field";
    case FormProblem::badEncoding: return "a field is not encoded as the game encodes it";
    case FormProblem::notANumber: return "a number field does not hold a number";
    case FormProblem::wrongGameNumber: return "the form is not for this game";
    case FormProblem::emptyText: return "the user name or the password is empty";
    case FormProblem::textTooLong: return "a text field is too long";
    case FormProblem::unknownProcessor: return "the processor name is not one the game sends";
    case FormProblem::fieldsDisagree: return "the form's fields disagree";
    }
    return "the form is not readable";
}

} // namespace vk

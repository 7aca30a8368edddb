// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading an application/x-www-form-urlencoded body: the score form that the
// game posts, and the forms of the portal's pages.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::portal {

struct UrlFormField {
    std::string name;
    std::string value;
};

struct UrlEncodedForm {
    // The fields in the order they came, repeated names kept: whoever reads
    // them decides whether a repetition is an error.
    std::vector<UrlFormField> fields;
    // Empty when the body was well formed; otherwise what was wrong with it.
    std::string error;

    bool ok() const { return error.empty(); }
    // The value of the only field of that name; nothing when the name is
    // missing or appears more than once.
    std::optional<std::string> single(std::string_view name) const;
    int count(std::string_view name) const;
};

// Splits at "&", then at the first "="; "+" stands for a space and "%XX" for
// one byte, in names and values alike. Empty pieces ("a=1&&b=2") are
// skipped; a piece without "=" is a field with an empty value. A "%" that is
// not followed by two hexadecimal digits makes the whole body malformed, as
// does a body of more than maximumFields fields.
UrlEncodedForm parseUrlEncodedForm(std::string_view body, std::size_t maximumFields = 64);

// The reverse, for building bodies in tests and clients: every byte that is
// not a letter, a digit or one of "-._~" is written as "%XX".
std::string encodeFormValue(std::string_view value);

} // namespace vk::portal

// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/form/UrlEncodedForm.h"

#include "core/score/FormEncoding.h"

namespace vk::portal {

namespace {

// Undoes "+" and "%XX"; nothing when an escape is cut short or not hexadecimal.
std::optional<std::string> unescape(std::string_view text)
{
    // Decoding never makes the text longer, since three bytes of an escape become one, so this one
    // reservation is enough.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" has size 2, so at i = 0 the test 2 >= 2
            // rejects it, while "%41" passes.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int high = hexDigitValue(text[i + 1]);
            const int low = hexDigitValue(text[i + 2]);
            if (high < 0 || low < 0)
                return std::nullopt;
            // For "%41" this is 4 * 16 + 1 = 65, the letter A.
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::optional<std::string> UrlEncodedForm::single(std::string_view name) const
{
    // The search goes on after a match, because a second field of that name must turn the result
    // into nothing, even if both values are equal.
    const UrlFormField* found = nullptr;
    for (const UrlFormField& field : fields) {
        if (field.name != name)
            continue;
        if (found != nullptr)
            return std::nullopt;
        found = &field;
    }
    if (found == nullptr)
        return std::nullopt;
    return found->value;
}

int UrlEncodedForm::count(std::string_view name) const
{
    int n = 0;
    for (const UrlFormField& field : fields)
        n += field.name == name ? 1 : 0;
    return n;
}

UrlEncodedForm parseUrlEncodedForm(std::string_view body, std::size_t maximumFields)
{
    UrlEncodedForm result;
    std::size_t start = 0;
    // An empty body still enters once, yields an empty piece and leaves with start = 1. After the
    // last piece start is size + 1, which ends the loop.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        const std::string_view piece = body.substr(start, end - start);
        start = end + 1;
        if (piece.empty())
            continue;
        // Tested before a field is added and after empty pieces are skipped, so exactly
        // maximumFields fields pass and stray "&" cost nothing.
        if (result.fields.size() == maximumFields) {
            result.fields.clear();
            result.error = "more than " + std::to_string(maximumFields) + " fields";
            return result;
        }
        const std::size_t equals = piece.find('=');
        // Unescaping comes after both splits, so an escaped separator stays data: "a=1%262" gives
        // the value "1&2".
        auto name = unescape(piece.substr(0, equals));
        auto value = equals == std::string_view::npos ? std::optional<std::string>(std::string())
                                                      : unescape(piece.substr(equals + 1));
        if (!name || !value) {
            // Fields already read are dropped, so a failed parse never hands out half a form.
            result.fields.clear();
            result.error = "malformed %-escape in \"" + std::string(piece.substr(0, 40)) + "\"";
            return result;
        }
        result.fields.push_back({std::move(*name), std::move(*value)});
    }
    return result;
}

std::string encodeFormValue(std::string_view value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // Where char is signed, a byte such as 0xC3 would be negative and index outside digits;
        // unsigned, it gives "C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
    }
    return out;
}

} // namespace vk::portal

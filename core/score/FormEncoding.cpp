// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/score/FormEncoding.h"

namespace vk {

namespace {

constexpr char upperHexDigits[] = "0123456789ABCDEF";

std::uint8_t keyAt(std::size_t position) { return formScrambleKey[position % formScrambleKey.size()]; }

} // namespace

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string encodeValue(std::string_view value)
{
    std::string encoded;
    encoded.reserve(value.size() * 2);
    for (std::size_t i = 0; i < value.size(); ++i) {
        // At position 0 "A" is 0x41, and 0x41 ^ 0x5A is 0x1B, so it is written as "1B".
        const auto scrambled = static_cast<std::uint8_t>(static_cast<std::uint8_t>(value[i]) ^ keyAt(i));
        encoded += upperHexDigits[scrambled >> 4];
        encoded += upperHexDigits[scrambled & 0x0F];
    }
    return encoded;
}

std::optional<std::string> decodeValue(std::string_view encoded)
{
    if (encoded.size() % 2 != 0)
        return std::nullopt;
    std::string value;
    value.reserve(encoded.size() / 2);
    for (std::size_t i = 0; i < encoded.size(); i += 2) {
        const int high = hexDigitValue(encoded[i]);
        const int low = hexDigitValue(encoded[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        const auto byte = static_cast<std::uint8_t>((high << 4) | low);
        // i counts digits, so i / 2 is the byte's position, the one encodeValue used.
        value += static_cast<char>(byte ^ keyAt(i / 2));
    }
    return value;
}

std::optional<FormPairs> splitBody(std::string_view body)
{
    if (body.empty())
        return std::nullopt;
    FormPairs pairs;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = body.find('&', start);
        const std::string_view pair = body.substr(start, end == std::string_view::npos ? end : end - start);
        // The first "=" divides the pair, so later ones stay in the value. A trailing "&" leaves
        // an empty last pair, which fails here.
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        pairs.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return pairs;
}

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/score/Reply.h"

#include "core/score/FormEncoding.h"

#include <charconv>
#include <limits>
#include <optional>

namespace vk {

namespace {

// Makes a ReplyOutcome of either received bytes or a failure. interpretReply limits and trims the
// bytes and reads both numbers with leadingNumber; when the first is unusable it hands over to
// failedExchange, so the outcome then counts as the exchange's, not the server's. Both paths cap
// the message at maxReplyMessageBytes.
bool isTrimmed(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// What atoi accepts at the front of a text (its white space, a sign, digits),
// but without its undefined overflow: nothing when there are no digits or the
// number does not fit.
std::optional<std::int32_t> leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::string_view digits = text.substr(i);
    // Also refuses a second sign: from_chars takes a minus itself, so "--5" would otherwise come
    // out as 5.
    if (digits.empty() || digits.front() < '0' || digits.front() > '9')
        return std::nullopt;
    // Held in 64 bits because the sign is applied afterwards: "-2147483648" has a magnitude one
    // above the largest 32-bit number, yet fits once negated.
    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc())
        return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

ReplyOutcome interpretReply(std::string_view received)
{
    // Cut before trimming, so leading white space uses up part of the limit.
    std::string_view text = received.substr(0, maxReplyBytes);
    while (!text.empty() && isTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back()))
        text.remove_suffix(1);

    const auto code = leadingNumber(text);
    if (!code)
        return failedExchange(resultUnreadableReply,
                              text.empty() ? "Servern svarade inte/The server sent an empty reply"
                                           : "Servern svarade obegripligt/The server's reply was not understood");

    ReplyOutcome outcome;
    outcome.resultCode = *code;
    const std::size_t lineFeed = text.find('\n');
    // leadingNumber skips line feeds too, so "0\n\n5" gives 5 just as "0\n5" does. A second line
    // without a usable number counts as 0.
    outcome.replyNumber = lineFeed == std::string_view::npos ? 0 : leadingNumber(text.substr(lineFeed + 1)).value_or(0);
    outcome.message = std::string(text.substr(0, maxReplyMessageBytes));
    return outcome;
}

// The current reply number matters to finishSend, which opens the new version page for anything
// above it.
ReplyOutcome failedExchange(std::int32_t resultCode, std::string message)
{
    ReplyOutcome outcome;
    outcome.resultCode = resultCode;
    // A failed exchange says nothing about versions.
    outcome.replyNumber = replyNumberCurrent;
    outcome.message = std::move(message);
    outcome.source = ReplySource::exchange;
    if (outcome.message.size() > maxReplyMessageBytes)
        outcome.message.resize(maxReplyMessageBytes);
    return outcome;
}

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The portal's answer to a registration, and the result codes of an exchange
// that brought no answer.

#include <cstdint>
#include <string>
#include <string_view>

namespace vk {

// What the portal answers.
inline constexpr std::int32_t resultRegistered = 0;
inline constexpr std::int32_t resultRegisteredAlso = 1;
inline constexpr std::int32_t resultNoSuchMember = 2;
inline constexpr std::int32_t resultWrongPassword = 3;
// The help page for connecting the game is opened for this code.
inline constexpr std::int32_t resultCannotConnect = -1;

// The exchange's own codes, far from anything the portal answers, for an
// exchange that brought no usable answer. The form's message says what
// happened.
inline constexpr std::int32_t resultTransportFailed = -1000; // any other failure on the way
inline constexpr std::int32_t resultNoConnection = -1001;    // name not found, refused, unreachable
inline constexpr std::int32_t resultTimedOut = -1002;
inline constexpr std::int32_t resultConnectionLost = -1003;  // reset, or closed in mid-reply
inline constexpr std::int32_t resultNotSecure = -1004;       // a certificate or TLS failure
inline constexpr std::int32_t resultUnreadableReply = -1005; // empty, or no number first

// A second number of 1 means this is the newest version.
inline constexpr std::int32_t replyNumberCurrent = 1;

// Who wrote an outcome's message: the server (its reply's first bytes) or
// the exchange (our own words for a failure on the way).
enum class ReplySource { server, exchange };

struct ReplyOutcome {
    std::int32_t resultCode = resultUnreadableReply;
    std::int32_t replyNumber = replyNumberCurrent;
    std::string message;
    ReplySource source = ReplySource::server;
};

// The bytes received, of which only the first ones count: white space cut at
// both ends, the result code the number the text begins with, the second
// number the one just after the first line feed (0 without one), the message
// the text's first bytes. A reply that does not begin with a number (an
// empty one, an error page) is unreadable: it registered nothing.
ReplyOutcome interpretReply(std::string_view received);

// The outcome of an exchange that ended before a reply was read.
ReplyOutcome failedExchange(std::int32_t resultCode, std::string message);

} // namespace vk

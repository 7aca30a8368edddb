// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game and the portal's form handler must agree on to speak to each
// other: the address and header of the post, the names and order of the form's
// fields, their limits, and the scrambling of the values. The portal server
// includes this header and links the same library, so both sides change
// together or not at all.
//
// The scrambling only keeps values from being read at a glance: anybody with
// the program can undo it. It protects nothing; a password is safe on the way
// only when the server is reached over https.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vk {

// Each byte of a value at position i is exclusive-ored with entry i mod 8.
// The portal server undoes it with these same eight bytes: changing one of
// them makes every score sent by an older game unreadable to a newer server
// and the other way round.
inline constexpr std::array<std::uint8_t, 8> formScrambleKey{0x5A, 0xC3, 0x17, 0x8E, 0x3D, 0xB4, 0x69, 0xF0};

inline constexpr std::string_view scorePostPath = "/r0003.asp";
inline constexpr std::string_view scoreContentType = "application/x-www-form-urlencoded";
// The game's number on the portal, sent as plain decimal in "f2".
inline constexpr std::int32_t portalGameNumber = 16;

// The longest user name and password the login dialog takes, and so the
// longest the form carries (a stored login name is one the dialog took).
inline constexpr std::size_t loginUserNameLength = 64;
inline constexpr std::size_t loginPasswordLength = 16;

// The reply: only this many bytes of it are read, and the message keeps this
// many of them.
inline constexpr std::size_t maxReplyBytes = 16383;
inline constexpr std::size_t maxReplyMessageBytes = 255;

// The only processor names the game sends.
inline constexpr std::array<std::string_view, 6> knownProcessorNames{
    "CPU INTEL 386", "CPU INTEL 486", "CPU INTEL PENTIUM", "CPU MIPS R4000", "CPU ALPHA 21064", "CPU UNKNOWN"};

// The form's fields in the order of the body.
enum class FormField {
    userName,         // f1: the member's e-mail address
    gameNumber,       // f2: 16, the only value sent unscrambled
    password,         // f3
    score,            // f4
    gameTime,         // f5: milliseconds of the game that made the score
    lifetimePlayTime, // f5b: milliseconds of play in every run
    speedCount,       // f6
    processorName,    // f7
    programChecksum,  // f8
    programLength,    // f9
    scoreAndUserName, // fa: f4 followed by f1
    lengthPlusScore,  // fb: f9 plus f4
};
inline constexpr std::size_t formFieldCount = 12;
inline constexpr std::array<std::string_view, formFieldCount> formFieldNames{"f1", "f2", "f3", "f4", "f5", "f5b",
                                                                             "f6", "f7", "f8", "f9", "fa", "fb"};

constexpr std::string_view fieldName(FormField field) { return formFieldNames[static_cast<std::size_t>(field)]; }
constexpr bool isScrambled(FormField field) { return field != FormField::gameNumber; }

// Two upper-case hexadecimal digits per byte of the value, after the byte
// was exclusive-ored with the key entry for its position.
std::string encodeValue(std::string_view value);

// The value of one hexadecimal digit of either case; -1 for any other
// character. Scrambled values and the form's percent escapes both use it.
int hexDigitValue(char c);

// The value that encodeValue made of this text; nothing for an odd length or
// a character that is not a hexadecimal digit (either case is read).
std::optional<std::string> decodeValue(std::string_view encoded);

// The name=value pairs of a body in their order, as sent: nothing is
// percent-decoded, since no value the game sends needs it. Nothing for an
// empty body or a pair without "=".
using FormPairs = std::vector<std::pair<std::string, std::string>>;
std::optional<FormPairs> splitBody(std::string_view body);

} // namespace vk

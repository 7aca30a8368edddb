// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bulk of a record's tokens, decoded a window of 64 source bytes at a
// time. A token-by-token loop waits for each token's first byte before it
// knows where the next token starts, some eight cycles a token. Here one
// comparison of the whole window with the escape byte gives a mask of the
// runs in it; the positions of all its tokens follow from that mask in
// registers, and the loads of the tokens' bytes no longer wait on each
// other.
//
// Only whole tokens that lie inside the source and leave room in the
// output are decoded: the window decoder stops at a token boundary
// before the last few pixels or source bytes, and RleUnpacker finishes
// with the token rules as they stand, where a run may be cut and a
// source may end. Stores run up to `outputSlack` bytes past the pixels a
// token produces; those bytes are overwritten by the tokens after it.

#include <cstdint>

namespace vk {

struct RlePosition {
    std::uint32_t source = 0; // index of the next token's first byte
    std::int32_t target = 0;  // pixels produced so far
};

// Bit k of the result is set when window[k] equals the escape byte, for
// k from 0 to 63. The first uses the machine's vector unit where the build
// has one (and is the second elsewhere); the second works in plain 64-bit
// words, eight bytes a step, and is callable everywhere so that it is
// tested everywhere.
std::uint64_t scanEscapes(const std::uint8_t* window, std::uint8_t escape);
std::uint64_t scanEscapesInWords(const std::uint8_t* window, std::uint8_t escape);

constexpr std::uint32_t rleWindowBytes = 64;
// Source bytes a window may read: the window, and literals copied 32 bytes
// at a time from any token boundary inside it.
constexpr std::uint32_t rleWindowReach = rleWindowBytes + 32;
constexpr std::int32_t outputSlack = 32;

// Decodes tokens from `from` on while a window and its literals lie inside
// source[0, available) and each token leaves outputSlack bytes of room in
// target[0, pixelCount). Returns the token boundary where it stopped. The
// second finds the escapes with scanEscapesInWords.
RlePosition decodeRleWindows(const std::uint8_t* source, std::uint32_t available, std::uint8_t* target,
                             std::int32_t pixelCount, std::uint8_t escape, RlePosition from);
RlePosition decodeRleWindowsInWords(const std::uint8_t* source, std::uint32_t available, std::uint8_t* target,
                                    std::int32_t pixelCount, std::uint8_t escape, RlePosition from);

} // namespace vk

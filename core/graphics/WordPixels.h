// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Eight pixels in a 64-bit word, for targets without vector registers
// (WebAssembly without its SIMD extension). There the compiler turns the
// 16-byte vector types of Surface.cpp into one byte at a time; plain word
// arithmetic finds the transparent bytes of eight pixels at once, exactly,
// with no carry from one byte into the next.

#include "core/graphics/Frame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vk::wordpixels {

using Word = std::uint64_t;

inline constexpr std::size_t pixelsPerWord = sizeof(Word);

// 0xFF in every byte of `from` that is not the transparent index, 0 in
// every byte that is.
constexpr Word opaqueBytes(Word from)
{
    constexpr Word ones = 0x0101010101010101u;
    constexpr Word low7 = ones * 0x7F;
    // Zero exactly where a byte is transparent.
    const Word x = from ^ (ones * transparentIndex);
    // The high bit of each byte: set when any bit of that byte of x is. The
    // low seven bits plus 0x7F reach the high bit without passing it on.
    const Word nonZero = (((x & low7) + low7) | x) & (ones << 7);
    return (nonZero >> 7) * 0xFF;
}

inline Word blendedWord(const std::uint8_t* dst, const std::uint8_t* src)
{
    Word from;
    Word to;
    std::memcpy(&from, src, sizeof from);
    std::memcpy(&to, dst, sizeof to);
    const Word keep = opaqueBytes(from);
    return (from & keep) | (to & ~keep);
}

// A row of a frame with transparent pixels, a word a step, the last step
// overlapping the one before as Surface.cpp's vector rows do.
inline void blendRow(std::uint8_t* dst, const std::uint8_t* src, std::size_t span)
{
    if (span >= pixelsPerWord) {
        const std::size_t tailAt = span - pixelsPerWord;
        const Word tail = blendedWord(dst + tailAt, src + tailAt);
        for (std::size_t c = 0; c + pixelsPerWord <= span; c += pixelsPerWord) {
            const Word step = blendedWord(dst + c, src + c);
            std::memcpy(dst + c, &step, sizeof step);
        }
        std::memcpy(dst + tailAt, &tail, sizeof tail);
        return;
    }
    for (std::size_t c = 0; c < span; ++c) {
        if (src[c] != transparentIndex)
            dst[c] = src[c];
    }
}

} // namespace vk::wordpixels

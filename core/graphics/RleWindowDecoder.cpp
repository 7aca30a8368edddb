// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/RleWindowDecoder.h"

#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vk {

namespace {

// Sixteen pixels in one store: the compiler makes it a vector register
// where the target has one, plain words elsewhere.
using Pixels16 = std::uint8_t __attribute__((vector_size(16)));
constexpr std::uint32_t lane = sizeof(Pixels16);
constexpr std::size_t fillBytes = 2 * lane;

// Token starts are taken only below this window position, so that a run's
// value and count bytes lie inside the window.
constexpr std::uint32_t startsBelow = rleWindowBytes - 2;
constexpr std::uint64_t startBits = (std::uint64_t{1} << startsBelow) - 1;
static_assert(rleWindowReach >= rleWindowBytes + 2 * lane);

void copy32(std::uint8_t* to, const std::uint8_t* from)
{
    Pixels16 low;
    Pixels16 high;
    std::memcpy(&low, from, lane);
    std::memcpy(&high, from + lane, lane);
    std::memcpy(to, &low, lane);
    std::memcpy(to + lane, &high, lane);
}

void fill32(std::uint8_t* to, Pixels16 value)
{
    std::memcpy(to, &value, lane);
    std::memcpy(to + lane, &value, lane);
}

// A literal stretch of `count` bytes (at most a window's): most are
// shorter than one store.
void copyLiterals(std::uint8_t* to, const std::uint8_t* from, std::size_t count)
{
    Pixels16 first;
    std::memcpy(&first, from, lane);
    std::memcpy(to, &first, lane);
    if (count > lane) [[unlikely]] {
        copy32(to + lane, from + lane);
        if (count > 3 * lane)
            copy32(to + 3 * lane, from + 3 * lane);
    }
}

// Every byte value repeated sixteen times: one load makes a run's pattern.
struct Patterns {
    alignas(lane) std::uint8_t bytes[256][lane];
};
constexpr Patterns makePatterns()
{
    Patterns p{};
    for (int v = 0; v < 256; ++v)
        for (std::uint32_t k = 0; k < lane; ++k)
            p.bytes[v][k] = static_cast<std::uint8_t>(v);
    return p;
}
constexpr Patterns patterns = makePatterns();

// Escape bytes in a run's value or count bytes look like runs of their own.
// When two escapes in the mask are less than three bytes apart, the true
// starts are picked out one by one, each skipping its run's two bytes; the
// stored pictures never need it (their escape is a value no pixel has, and
// counts rarely equal it).
std::uint64_t trueStarts(std::uint64_t escapes)
{
    if ((escapes & ((escapes << 1) | (escapes << 2))) == 0)
        return escapes;
    std::uint64_t starts = 0;
    while (escapes != 0) {
        const int p = std::countr_zero(escapes);
        starts |= std::uint64_t{1} << p;
        escapes &= ~(std::uint64_t{7} << p);
    }
    return starts;
}

// The most pixels one window's tokens produce: a run at every third byte,
// each of 255 pixels, or literals.
constexpr std::size_t windowOutputAtMost = (startsBelow + 2) / 3 * 255 + rleWindowBytes;

template <std::uint64_t (*scan)(const std::uint8_t*, std::uint8_t)>
RlePosition decodeWindows(const std::uint8_t* source, std::uint32_t available, std::uint8_t* target,
                          std::int32_t pixelCount, std::uint8_t escape, RlePosition from)
{
    // Positions and counts in 64-bit words, so that none needs widening
    // before it moves a pointer.
    std::size_t j = from.source;
    std::size_t i = static_cast<std::size_t>(from.target);
    const std::size_t end = available;
    const auto pixels = static_cast<std::size_t>(pixelCount);
    if (pixels < i + outputSlack)
        return from;
    // The most pixels a token may produce from i on: outputSlack bytes of
    // room remain after it.
    const std::size_t outputEnd = pixels - outputSlack;
    while (j <= end && end - j >= rleWindowReach) {
        const std::uint8_t* window = source + j;
        std::uint64_t runs = trueStarts(scan(window, escape) & startBits);
        // Window position of the literal stretch that comes before the next run.
        std::size_t literals = 0;
        // One run and the literals before it. Away from the frame's end the
        // whole window fits, and no token needs its own test for room.
        const auto decodeRun = [&](auto roomTested) {
            const auto at = static_cast<std::size_t>(std::countr_zero(runs));
            runs &= runs - 1;
            const std::size_t literalCount = at - literals;
            const std::uint8_t value = window[at + 1];
            const std::size_t count = window[at + 2];
            if constexpr (roomTested) {
                if (i + literalCount + count > outputEnd)
                    return false;
            }
            copyLiterals(target + i, window + literals, literalCount);
            i += literalCount;
            Pixels16 pattern;
            std::memcpy(&pattern, patterns.bytes[value], lane);
            fill32(target + i, pattern);
            if (count > fillBytes) [[unlikely]] {
                for (std::size_t k = fillBytes; k < count; k += fillBytes)
                    fill32(target + i + k, pattern);
            }
            i += count;
            literals = at + 3;
            return true;
        };
        if (outputEnd - i >= windowOutputAtMost) {
            while (runs != 0)
                decodeRun(std::false_type{});
        } else {
            while (runs != 0) {
                if (!decodeRun(std::true_type{}))
                    return {static_cast<std::uint32_t>(j + literals), static_cast<std::int32_t>(i)};
            }
        }
        // Every byte from the last run's end up to startsBelow is a literal.
        const std::size_t next = literals > startsBelow ? literals : startsBelow;
        const std::size_t literalCount = next - literals;
        if (i + literalCount > outputEnd)
            return {static_cast<std::uint32_t>(j + literals), static_cast<std::int32_t>(i)};
        copyLiterals(target + i, window + literals, literalCount);
        i += literalCount;
        j += next;
    }
    return {static_cast<std::uint32_t>(j), static_cast<std::int32_t>(i)};
}

} // namespace

std::uint64_t scanEscapesInWords(const std::uint8_t* window, std::uint8_t escape)
{
    constexpr std::uint64_t everyByte = 0x0101010101010101u;
    constexpr std::uint64_t low7 = everyByte * 0x7F;
    // Gathers bit 0 of each byte into the top byte, byte k to bit 56 + k.
    constexpr std::uint64_t gather = 0x0102040810204080u;
    std::uint64_t mask = 0;
    for (std::uint32_t w = 0; w < rleWindowBytes / 8; ++w) {
        std::uint64_t word;
        std::memcpy(&word, window + 8 * w, 8);
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        const std::uint64_t diff = word ^ (everyByte * escape);
        // The high bit of each byte that differs from the escape: exact for
        // every byte, with no carry from one byte into the next.
        const std::uint64_t differs = (((diff & low7) + low7) | diff) & ~low7;
        const std::uint64_t equal = (~differs & ~low7) >> 7;
        mask |= ((equal * gather) >> 56) << (8 * w);
    }
    return mask;
}

std::uint64_t scanEscapes(const std::uint8_t* window, std::uint8_t escape)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(escape));
    std::uint64_t mask = 0;
    for (std::uint32_t k = 0; k < rleWindowBytes / lane; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + k * lane));
        const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
        mask |= std::uint64_t{bits} << (k * lane);
    }
    return mask;
#else
    return scanEscapesInWords(window, escape);
#endif
}

RlePosition decodeRleWindows(const std::uint8_t* source, std::uint32_t available, std::uint8_t* target,
                             std::int32_t pixelCount, std::uint8_t escape, RlePosition from)
{
    return decodeWindows<scanEscapes>(source, available, target, pixelCount, escape, from);
}

RlePosition decodeRleWindowsInWords(const std::uint8_t* source, std::uint32_t available, std::uint8_t* target,
                                    std::int32_t pixelCount, std::uint8_t escape, RlePosition from)
{
    return decodeWindows<scanEscapesInWords>(source, available, target, pixelCount, escape, from);
}

} // namespace vk

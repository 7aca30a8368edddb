/*
 * Expands run-length coded bytes into a newly allocated pixel buffer. The first source byte sets
 * the escape value; later bytes are literals, except that an escape opens a three-byte token of
 * escape, pixel and count. Decoding ends when the buffer is full or the source runs short.
 */
#include "RleUnpacker.h"

#include <cstring>

namespace vk {

RleUnpacker::~RleUnpacker() = default;

std::uint64_t RleUnpacker::maxPixelsFrom(std::uint32_t available)
{
    // Upper bound: three bytes yield at most a 255-pixel run, leftovers one literal each, so 7
    // bytes give 2 * 255 + 1 = 511.
    return std::uint64_t{available / 3u} * 255u + available % 3u;
}

std::int32_t RleUnpacker::unpack(const std::uint8_t* source, std::uint32_t available,
                                 std::int32_t pixelCount)
{
    const std::int32_t size = pixelCount > 0 ? pixelCount : 0;
    // Zero-filled, so pixels that a truncated source never reaches read as 0.
    out = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size));
    outSize = size;
    producedCount = 0;
    runCut = false;
    if (source == nullptr || available == 0)
        return truncated;
    if (size == 0)
        return 1;

    const std::uint8_t escape = source[0];
    std::uint8_t* const pixelsOut = out.get();
    std::uint32_t j = 1;
    std::int32_t i = 0;
    while (i < size) {
        producedCount = i;
        if (j >= available)
            return truncated;
        // Literal stretches are found with memchr and copied whole: pictures
        // with much detail are mostly literals, and a byte loop would be the
        // slowest part of loading a game.
        const std::uint32_t wanted = static_cast<std::uint32_t>(size - i);
        // The smaller limit keeps both search and copy inside source and output.
        const std::uint32_t window = available - j < wanted ? available - j : wanted;
        const void* hit = std::memchr(source + j, escape, window);
        const std::uint32_t literals = hit == nullptr
            ? window
            : static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(hit) - (source + j));
        std::memcpy(pixelsOut + i, source + j, literals);
        i += static_cast<std::int32_t>(literals);
        j += literals;
        producedCount = i;
        // Either the output is full, or the source is exhausted and the next pass returns
        // truncated.
        if (hit == nullptr)
            continue;
        if (available - j < 3)
            return truncated;
        const std::int32_t count = source[j + 2];
        // With 2 pixels left, a count of 5 writes 2 but still consumes the whole token.
        const std::int32_t written = count < size - i ? count : size - i;
        runCut = written < count;
        std::memset(pixelsOut + i, source[j + 1], static_cast<std::size_t>(written));
        i += written;
        j += 3;
    }
    producedCount = i;
    return static_cast<std::int32_t>(j);
}

} // namespace vk

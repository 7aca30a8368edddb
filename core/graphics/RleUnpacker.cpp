#include "graphics/RleUnpacker.h"

#include <cstring>

namespace vk {

RleUnpacker::~RleUnpacker() = default;

std::uint64_t RleUnpacker::maxPixelsFrom(std::uint32_t available)
{
    return std::uint64_t{available / 3u} * 255u + available % 3u;
}

namespace {

constexpr std::uint64_t everyByte = 0x0101010101010101u;

// Whether any byte of the word equals value (the classic zero-byte test).
bool holdsByte(std::uint64_t word, std::uint8_t value)
{
    const std::uint64_t x = word ^ (everyByte * value);
    return ((x - everyByte) & ~x & (everyByte << 7)) != 0;
}

} // namespace

std::int32_t RleUnpacker::unpack(const std::uint8_t* source, std::uint32_t available,
                                 std::int32_t pixelCount)
{
    const std::int32_t size = pixelCount > 0 ? pixelCount : 0;
    // Not zeroed here: every pixel is written by a token, and a truncated
    // source zeroes what it left unwritten.
    out = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(size));
    outSize = size;
    producedCount = 0;
    runCut = false;
    const auto stopShort = [this, size](std::int32_t produced) {
        producedCount = produced;
        std::memset(out.get() + produced, 0, static_cast<std::size_t>(size - produced));
        return truncated;
    };
    if (source == nullptr || available == 0)
        return stopShort(0);
    if (size == 0)
        return 1;

    // Tokens are mostly literals and short runs; both are handled eight bytes
    // at a time where the buffers allow, since a call per token would make
    // loading a game's pictures several times slower.
    const std::uint8_t escape = source[0];
    std::uint8_t* const pixelsOut = out.get();
    std::uint32_t j = 1;
    std::int32_t i = 0;
    while (i < size) {
        while (size - i >= 8 && available - j >= 8) {
            std::uint64_t word;
            std::memcpy(&word, source + j, 8);
            if (holdsByte(word, escape))
                break;
            std::memcpy(pixelsOut + i, &word, 8);
            i += 8;
            j += 8;
        }
        if (i == size)
            break;
        if (j >= available)
            return stopShort(i);
        const std::uint8_t c = source[j];
        if (c != escape) {
            pixelsOut[i++] = c;
            ++j;
            continue;
        }
        if (available - j < 3)
            return stopShort(i);
        const std::uint8_t value = source[j + 1];
        const std::int32_t count = source[j + 2];
        const std::int32_t written = count < size - i ? count : size - i;
        runCut = written < count;
        if (written <= 16 && size - i >= 16) {
            // Bytes past the run are overwritten by the tokens that follow.
            const std::uint64_t pattern = everyByte * value;
            std::memcpy(pixelsOut + i, &pattern, 8);
            std::memcpy(pixelsOut + i + 8, &pattern, 8);
        } else {
            std::memset(pixelsOut + i, value, static_cast<std::size_t>(written));
        }
        i += written;
        j += 3;
    }
    producedCount = i;
    return static_cast<std::int32_t>(j);
}

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/RleUnpacker.h"

#include "core/graphics/RleWindowDecoder.h"
#include "core/graphics/UninitialisedBytes.h"

#include <cstring>

namespace vk {

RleUnpacker::~RleUnpacker() = default;

std::uint64_t RleUnpacker::maxPixelsFrom(std::uint32_t available)
{
    return std::uint64_t{available / 3u} * 255u + available % 3u;
}

std::int32_t RleUnpacker::unpack(const std::uint8_t* source, std::uint32_t available, std::int32_t pixelCount)
{
    const std::int32_t size = pixelCount > 0 ? pixelCount : 0;
    // Not zeroed here: every pixel is written by a token, and a truncated
    // source zeroes what it left unwritten.
    out = uninitialisedBytes(static_cast<std::size_t>(size));
    outSize = size;
    const Result result = unpackInto(source, available, out.get(), size);
    producedCount = result.produced;
    runCut = result.runCut;
    return result.consumed;
}

RleUnpacker::Result RleUnpacker::unpackInto(const std::uint8_t* source, std::uint32_t available, std::uint8_t* target,
                                            std::int32_t pixelCount)
{
    const std::int32_t size = pixelCount > 0 ? pixelCount : 0;
    Result result;
    const auto stopShort = [&result, target, size](std::int32_t produced) {
        result.produced = produced;
        result.consumed = truncated;
        std::memset(target + produced, 0, static_cast<std::size_t>(size - produced));
        return result;
    };
    if (source == nullptr || available == 0)
        return stopShort(0);
    if (size == 0) {
        result.consumed = 1;
        return result;
    }

    const std::uint8_t escape = source[0];
    // Most of the tokens, a window at a time; what is left near the ends of
    // the source and of the frame goes on below.
    const RlePosition bulk = decodeRleWindows(source, available, target, size, escape, {1, 0});
    std::uint32_t j = bulk.source;
    std::int32_t i = bulk.target;
    // While a 16-byte store fits, every token writes 16 bytes of its value
    // and moves on by its own length: a literal and a short run then take
    // the same path, without a branch that guesses which comes next (the
    // pictures mix them at random). Bytes past a token are overwritten by
    // the tokens after it.
    constexpr std::int32_t storeBytes = 16;
    while (size - i >= storeBytes && available - j >= 3) {
        const std::uint8_t first = source[j];
        const std::uint8_t second = source[j + 1];
        const std::uint8_t third = source[j + 2];
        const bool run = first == escape;
        const std::uint8_t value = run ? second : first;
        const std::int32_t count = run ? third : 1;
        j += run ? 3u : 1u;
        if (count > storeBytes) {
            const std::int32_t written = count < size - i ? count : size - i;
            result.runCut = written < count;
            std::memset(target + i, value, static_cast<std::size_t>(written));
            i += written;
            continue;
        }
        const std::uint64_t pattern = 0x0101010101010101u * value;
        std::memcpy(target + i, &pattern, 8);
        std::memcpy(target + i + 8, &pattern, 8);
        i += count;
    }
    // The last pixels, and sources near their end, token by token.
    while (i < size) {
        if (j >= available)
            return stopShort(i);
        const std::uint8_t c = source[j];
        if (c != escape) {
            target[i++] = c;
            ++j;
            continue;
        }
        if (available - j < 3)
            return stopShort(i);
        const std::uint8_t value = source[j + 1];
        const std::int32_t count = source[j + 2];
        const std::int32_t written = count < size - i ? count : size - i;
        result.runCut = written < count;
        std::memset(target + i, value, static_cast<std::size_t>(written));
        i += written;
        j += 3;
    }
    result.produced = i;
    result.consumed = static_cast<std::int32_t>(j);
    return result;
}

} // namespace vk

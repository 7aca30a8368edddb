// SPDX-License-Identifier: GPL-3.0-or-later
// The run-length decoder on its own: the first two bytes are the frame's
// pixel count (big-endian), the rest is a record's escape byte and tokens,
// handed over in a block of exactly their size. The unpacker and its window
// decoders must agree with the plain token rules on every input, cut short,
// overfilled or well formed.

#include "core/graphics/RleUnpacker.h"
#include "core/graphics/RleWindowDecoder.h"
#include "core/graphics/testing/PlainRleDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

void mustHold(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::int32_t pixels = data[0] * 256 + data[1];
    const std::size_t available = size - 2;
    std::unique_ptr<std::uint8_t[]> source;
    if (available > 0) {
        source = std::make_unique<std::uint8_t[]>(available);
        std::memcpy(source.get(), data + 2, available);
    }
    const vk::testing::PlainRleResult expected = vk::testing::plainRleDecode(source.get(), available, pixels);

    const auto target = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(std::max(pixels, 1)));
    std::memset(target.get(), 0xAA, static_cast<std::size_t>(std::max(pixels, 1)));
    const vk::RleUnpacker::Result got =
        vk::RleUnpacker::unpackInto(source.get(), static_cast<std::uint32_t>(available), target.get(), pixels);
    mustHold(got.consumed == expected.consumed && got.produced == expected.produced && got.runCut == expected.runCut);
    mustHold(pixels == 0 || std::memcmp(target.get(), expected.pixels.data(), static_cast<std::size_t>(pixels)) == 0);

    // The word scan, which this machine's unpacker may not use: it stops at
    // a token boundary with the plain rules' pixels before it.
    if (available == 0 || pixels == 0)
        return 0;
    const auto words = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(pixels));
    const vk::RlePosition stop = vk::decodeRleWindowsInWords(source.get(), static_cast<std::uint32_t>(available),
                                                             words.get(), pixels, source[0], {1, 0});
    const std::pair<std::uint32_t, std::int32_t> at{stop.source, stop.target};
    mustHold(std::find(expected.boundaries.begin(), expected.boundaries.end(), at) != expected.boundaries.end());
    mustHold(std::memcmp(words.get(), expected.pixels.data(), static_cast<std::size_t>(stop.target)) == 0);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The token rules of a packed record, one byte at a time and nothing
// clever: what the unpacker's fast paths are compared with, in the tests
// and by the fuzzer.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk::testing {

struct PlainRleResult {
    std::vector<std::uint8_t> pixels; // pixelCount bytes; zero where no token reached
    std::int32_t consumed = -1;       // -1: the source ended before the frame was full
    std::int32_t produced = 0;
    bool runCut = false;
    // After the escape byte and after each whole token: where the next token
    // starts, and the pixels produced so far.
    std::vector<std::pair<std::uint32_t, std::int32_t>> boundaries;
};

inline PlainRleResult plainRleDecode(const std::uint8_t* source, std::size_t available, std::int32_t pixelCount)
{
    PlainRleResult r;
    const std::int32_t count = pixelCount > 0 ? pixelCount : 0;
    r.pixels.assign(static_cast<std::size_t>(count), 0);
    if (source == nullptr || available == 0)
        return r;
    if (count == 0) {
        r.consumed = 1;
        return r;
    }
    const std::uint8_t escape = source[0];
    std::size_t j = 1;
    std::int32_t i = 0;
    r.boundaries.emplace_back(1, 0);
    while (i < count) {
        if (j >= available) {
            r.produced = i;
            return r;
        }
        if (source[j] != escape) {
            r.pixels[static_cast<std::size_t>(i++)] = source[j++];
        } else {
            if (available - j < 3) {
                r.produced = i;
                return r;
            }
            const std::int32_t n = source[j + 2];
            r.runCut = n > count - i;
            for (std::int32_t k = 0; k < n && i < count; ++k)
                r.pixels[static_cast<std::size_t>(i++)] = source[j + 1];
            j += 3;
        }
        r.boundaries.emplace_back(static_cast<std::uint32_t>(j), i);
    }
    r.produced = i;
    r.consumed = static_cast<std::int32_t>(j);
    return r;
}

} // namespace vk::testing

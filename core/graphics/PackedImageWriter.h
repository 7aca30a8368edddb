// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes packed image containers by the rules that the stored game assets
// follow, so that a written container matches them byte for byte.

#include <cstdint>
#include <span>
#include <vector>

namespace vk {

struct FramePixels {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<std::uint8_t> pixels; // width x height palette indices, row-major
};

// The smallest byte value that no pixel uses (any value, with every pixel of
// it written as a run, when all 256 are used).
std::uint8_t chooseEscape(std::span<const std::uint8_t> pixels);
// One frame record: tag, width, height, escape, tokens.
std::vector<std::uint8_t> packRecord(const FramePixels& frame);
// A whole container: frame count, then the records.
std::vector<std::uint8_t> packContainer(std::span<const FramePixels> frames);

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/PackedImageWriter.h"

#include "core/graphics/Frame.h"

#include <array>

namespace vk {

namespace {

// Turns frames of palette indices into packed records with big-endian 16-bit numbers and
// run-length coded pixels. packContainer() writes the frame count first, while packRecord() gives
// a lone record; both append through appendRecord(). That picks an escape byte for each frame with
// chooseEscape() before it writes any token, since the escape decides which pixels may stand as
// literals.
void putU16BE(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFFu));
    out.push_back(static_cast<std::uint8_t>(value & 0xFFu));
}

void appendRecord(std::vector<std::uint8_t>& out, const FramePixels& frame)
{
    out.insert(out.end(), std::begin(packedRecordTag), std::end(packedRecordTag));
    putU16BE(out, frame.width);
    putU16BE(out, frame.height);
    const std::size_t count = std::size_t{frame.width} * frame.height;
    // The smaller count keeps the span inside the vector; pixels past width x height are not
    // written.
    const std::span<const std::uint8_t> pixels(frame.pixels.data(),
                                               count < frame.pixels.size() ? count : frame.pixels.size());
    const std::uint8_t escape = chooseEscape(pixels);
    out.push_back(escape);

    std::size_t i = 0;
    while (i < pixels.size()) {
        const std::uint8_t value = pixels[i];
        std::size_t end = i + 1;
        while (end < pixels.size() && pixels[end] == value)
            ++end;
        std::size_t left = end - i;
        // A value equal to the escape can only be written as a run; that
        // happens only when a frame uses all 256 values.
        if (left >= 4 || value == escape) {
            // A count is one byte, so 600 equal pixels become runs of 255, 255 and 90. Stopping at
            // 255 leaves at least 1 for the run below, so no run of count 0 is written.
            while (left > 255) {
                out.insert(out.end(), {escape, value, 255});
                left -= 255;
            }
            out.insert(out.end(), {escape, value, static_cast<std::uint8_t>(left)});
        } else {
            // Up to three equal pixels take no more room as literals than a three-byte run.
            out.insert(out.end(), left, value);
        }
        i = end;
    }
}

} // namespace

std::uint8_t chooseEscape(std::span<const std::uint8_t> pixels)
{
    std::array<bool, 256> used{};
    for (const std::uint8_t p : pixels)
        used[p] = true;
    for (std::size_t v = 0; v < used.size(); ++v) {
        if (!used[v])
            return static_cast<std::uint8_t>(v);
    }
    return 0;
}

std::vector<std::uint8_t> packRecord(const FramePixels& frame)
{
    std::vector<std::uint8_t> out;
    appendRecord(out, frame);
    return out;
}

std::vector<std::uint8_t> packContainer(std::span<const FramePixels> frames)
{
    std::vector<std::uint8_t> out;
    putU16BE(out, static_cast<std::uint32_t>(frames.size()));
    for (const FramePixels& frame : frames)
        appendRecord(out, frame);
    return out;
}

} // namespace vk

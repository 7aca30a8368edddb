// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/Frame.h"

#include "core/graphics/ByteReader.h"
#include "core/graphics/RleUnpacker.h"
#include "core/graphics/UninitialisedBytes.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

namespace vk {

namespace {

bool isVisible(std::uint8_t pixel) { return pixel != transparentIndex; }

constexpr std::uint64_t everyByte = 0x0101010101010101u;
constexpr std::uint64_t low7 = everyByte * 0x7F;

// The high bit of every byte of the eight pixels that is not 236, in memory
// order from the lowest byte on (the words are read little-endian).
std::uint64_t visibleBits(const std::uint8_t* at)
{
    std::uint64_t word = 0;
    for (int k = 7; k >= 0; --k) // compiles to one load on little-endian machines
        word = (word << 8) | at[k];
    const std::uint64_t diff = word ^ (everyByte * transparentIndex);
    return (((diff & low7) + low7) | diff) & ~low7;
}

// Column of the first visible pixel of a row, or -1; eight pixels a step,
// since the sprites' rows are mostly transparent at both ends.
std::int32_t firstVisible(const std::uint8_t* row, std::int32_t width)
{
    std::int32_t c = 0;
    for (; c + 8 <= width; c += 8) {
        if (const std::uint64_t bits = visibleBits(row + c); bits != 0)
            return c + std::countr_zero(bits) / 8;
    }
    for (; c < width; ++c) {
        if (isVisible(row[c]))
            return c;
    }
    return -1;
}

// Column of the last visible pixel of a row that has one.
std::int32_t lastVisible(const std::uint8_t* row, std::int32_t width)
{
    std::int32_t end = width;
    for (; end >= 8; end -= 8) {
        if (const std::uint64_t bits = visibleBits(row + end - 8); bits != 0)
            return end - 8 + (63 - std::countl_zero(bits)) / 8;
    }
    for (; end > 0; --end) {
        if (isVisible(row[end - 1]))
            return end - 1;
    }
    return -1;
}

std::atomic<std::uint64_t> lastStamp{0};

} // namespace

Frame::Frame() { resize(16, 16); }

Frame::~Frame() = default;

void Frame::resize(std::int32_t newWidth, std::int32_t newHeight)
{
    allocate(newWidth, newHeight);
    std::memset(pixels, 0, static_cast<std::size_t>(pixelCount));
    computeBox();
}

void Frame::allocate(std::int32_t newWidth, std::int32_t newHeight)
{
    releasePixels();
    const std::int32_t w = newWidth > 0 ? newWidth : 0;
    const std::int32_t h = newHeight > 0 ? newHeight : 0;
    pixels = new std::uint8_t[static_cast<std::size_t>(w * h)];
    ownsPixels = true;
    setSizes(w, h);
}

void Frame::setSizes(std::int32_t newWidth, std::int32_t newHeight)
{
    const std::int32_t w = newWidth > 0 ? newWidth : 0;
    const std::int32_t h = newHeight > 0 ? newHeight : 0;
    const std::int32_t count = w * h;
    width = w;
    height = h;
    pixelCount = count;
    byteSize = count;
    frameWidth = w;
    frameHeight = h;
    hotSpotX = static_cast<float>(w) * 0.5f;
    hotSpotY = static_cast<float>(h) * 0.5f;
}

bool Frame::readRecord(ByteReader& reader)
{
    if (!reader.matchTag(packedRecordTag))
        return false;
    const auto refuse = [&reader] {
        reader.skip(reader.remaining());
        return false;
    };
    if (reader.remaining() < 5) // width, height and the escape byte
        return refuse();
    const std::uint16_t recordWidth = reader.readU16BE();
    const std::uint16_t recordHeight = reader.readU16BE();
    const std::uint64_t count = std::uint64_t{recordWidth} * recordHeight;
    if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) ||
        count > RleUnpacker::maxPixelsFrom(reader.remaining() - 1))
        return refuse();

    // Unpacked straight into the block the frame keeps: a buffer between
    // them would cost a copy, and for a full-screen picture a fresh page
    // fault for every page of it at each load.
    const auto pixelTotal = static_cast<std::int32_t>(count);
    auto block = uninitialisedBytes(static_cast<std::size_t>(pixelTotal));
    const RleUnpacker::Result unpacked =
        RleUnpacker::unpackInto(reader.current(), reader.remaining(), block.get(), pixelTotal);
    if (unpacked.consumed == RleUnpacker::truncated)
        return refuse();
    reader.skip(static_cast<std::uint32_t>(unpacked.consumed));
    adopt(recordWidth, recordHeight, block.release());
    return true;
}

void Frame::adopt(std::int32_t newWidth, std::int32_t newHeight, std::uint8_t* block)
{
    releasePixels();
    pixels = block;
    ownsPixels = true;
    setSizes(newWidth, newHeight);
    const auto total = static_cast<std::size_t>(pixelCount);
    hasTransparent = total > 0 && std::memchr(pixels, transparentIndex, total) != nullptr;
    computeBox();
}

void Frame::assignPixels(std::int32_t newWidth, std::int32_t newHeight, const std::uint8_t* source)
{
    allocate(newWidth, newHeight); // every byte is copied in below
    const auto count = static_cast<std::size_t>(pixelCount);
    if (count > 0)
        std::memcpy(pixels, source, count);
    hasTransparent = count > 0 && std::memchr(pixels, transparentIndex, count) != nullptr;
    computeBox();
}

void Frame::computeBox()
{
    pixelsStamp = lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
    allTransparent = false;
    if (!hasTransparent) {
        visibleArea = {0, 0, width, height};
        boxLeft = 0.0f;
        boxTop = 0.0f;
        boxRight = static_cast<float>(width - 1);
        boxBottom = static_cast<float>(height - 1);
        return;
    }
    // Row by row, from each end of the row to its first visible pixel: the
    // result equals four separate scans of columns and rows.
    std::int32_t left = width;
    std::int32_t top = height;
    std::int32_t right = -1;
    std::int32_t bottom = -1;
    for (std::int32_t r = 0; r < height; ++r) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(r) * width;
        const std::int32_t first = firstVisible(row, width);
        if (first < 0)
            continue;
        left = std::min(left, first);
        right = std::max(right, lastVisible(row, width));
        top = std::min(top, r);
        bottom = r;
    }
    boxLeft = static_cast<float>(left);
    boxTop = static_cast<float>(top);
    boxRight = static_cast<float>(right);
    boxBottom = static_cast<float>(bottom);
    allTransparent = right < 0;
    visibleArea = allTransparent ? PixelRect{} : PixelRect{left, top, right + 1, bottom + 1};
}

} // namespace vk

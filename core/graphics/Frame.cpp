#include "graphics/Frame.h"

#include "graphics/ByteReader.h"
#include "graphics/RleUnpacker.h"

#include <cstring>
#include <limits>

namespace vk {

namespace {

bool isVisible(std::uint8_t pixel) { return pixel != transparentIndex; }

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
    const std::int32_t count = w * h;
    pixels = new std::uint8_t[static_cast<std::size_t>(count)];
    ownsPixels = true;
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
    if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
        || count > RleUnpacker::maxPixelsFrom(reader.remaining() - 1))
        return refuse();

    RleUnpacker unpacker;
    const std::int32_t consumed
        = unpacker.unpack(reader.current(), reader.remaining(), static_cast<std::int32_t>(count));
    if (consumed == RleUnpacker::truncated)
        return refuse();
    reader.skip(static_cast<std::uint32_t>(consumed));
    assignPixels(recordWidth, recordHeight, unpacker.output());
    return true;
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
    if (!hasTransparent) {
        boxLeft = 0.0f;
        boxTop = 0.0f;
        boxRight = static_cast<float>(width - 1);
        boxBottom = static_cast<float>(height - 1);
        return;
    }
    // One pass finds all four sides; the result equals four separate scans.
    std::int32_t left = width;
    std::int32_t top = height;
    std::int32_t right = -1;
    std::int32_t bottom = -1;
    for (std::int32_t r = 0; r < height; ++r) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(r) * width;
        for (std::int32_t c = 0; c < width; ++c) {
            if (!isVisible(row[c]))
                continue;
            if (c < left)
                left = c;
            if (c > right)
                right = c;
            if (r < top)
                top = r;
            bottom = r;
        }
    }
    boxLeft = static_cast<float>(left);
    boxTop = static_cast<float>(top);
    boxRight = static_cast<float>(right);
    boxBottom = static_cast<float>(bottom);
}

} // namespace vk

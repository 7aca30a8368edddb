// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/PackedImageInspector.h"

#include "core/graphics/ByteReader.h"
#include "core/graphics/RleUnpacker.h"

#include <limits>

namespace vk {

namespace {

// Walks a packed image container record by record and reports what it holds, or where and why it
// stops being readable. It applies the same limits as Frame::readRecord, but gives a separate
// message for each failure. The first damage ends the walk, and the frames unpacked before it stay
// in the report.
constexpr std::uint32_t tagSize = sizeof(packedRecordTag);
// 8 bytes of tag with its zero, then 2 + 2 + 1, so 13.
constexpr std::uint32_t smallestRecord = tagSize + 5; // tag, width, height, escape

std::string str(std::uint64_t value) { return std::to_string(value); }

} // namespace

ContainerReport inspectContainer(std::span<const std::uint8_t> bytes)
{
    ContainerReport report;
    // Empties the local report into the result, so each call must be returned at once. Frame -1
    // marks damage to the container as a whole.
    const auto damaged = [&report](std::int32_t frame, std::uint64_t at, std::string message) {
        report.damage = ContainerDamage{frame, static_cast<std::uint32_t>(at), std::move(message)};
        return std::move(report);
    };
    if (bytes.empty())
        return damaged(-1, 0, "the file is empty");
    // Positions and sizes are 32-bit from here on, so a larger size would be cut by the casts.
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
        return damaged(-1, 0, "the file is larger than 4 GiB");
    if (bytes.size() < 2)
        return damaged(-1, 0, "the frame count is cut short");

    ByteReader reader;
    reader.openBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    report.claimedFrames = reader.readU16BE();
    for (std::uint32_t k = 0; k < report.claimedFrames; ++k) {
        const auto index = static_cast<std::int32_t>(k);
        const std::uint32_t start = reader.position();
        if (reader.remaining() == 0)
            return damaged(index, start,
                           str(report.claimedFrames) + " frames claimed, but the container ends after " + str(k));
        // Guarantees that the fixed fields can be read and that the escape byte is there, so the
        // subtraction for the token count cannot wrap.
        if (reader.remaining() < smallestRecord)
            return damaged(index, start,
                           "the record is cut short (" + str(reader.remaining()) + " bytes left, at least " +
                               str(smallestRecord) + " needed)");
        if (!reader.matchTag(packedRecordTag))
            return damaged(index, start, "bad tag (expected \"qmx/rle\" and a zero byte)");
        const std::uint16_t width = reader.readU16BE();
        const std::uint16_t height = reader.readU16BE();
        // Multiplied in 64 bits: 65535 x 65535 is 4294836225, beyond a 32-bit signed integer.
        const std::uint64_t count = std::uint64_t{width} * height;
        const std::uint32_t tokens = reader.remaining() - 1;
        if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return damaged(index, start,
                           "claims " + str(width) + " x " + str(height) + " pixels, more than a frame can hold");
        if (count > RleUnpacker::maxPixelsFrom(tokens))
            return damaged(index, start,
                           "claims " + str(width) + " x " + str(height) + " pixels, more than the " + str(tokens) +
                               " bytes that follow could produce");

        InspectedFrame inspected;
        inspected.offset = start;
        // Only peeked at: the unpacker expects its input to begin with this byte.
        inspected.escape = *reader.current();
        RleUnpacker unpacker;
        const std::int32_t consumed =
            unpacker.unpack(reader.current(), reader.remaining(), static_cast<std::int32_t>(count));
        // Tested before the skip, since this value is a marker and not a length. The damage is
        // placed at the end of the container, where the data ran out, not at the record's start.
        if (consumed == RleUnpacker::truncated)
            return damaged(index, bytes.size(),
                           "the pixels are cut short: the container ends after " +
                               str(static_cast<std::uint64_t>(unpacker.produced())) + " of " + str(count) + " pixels");
        reader.skip(static_cast<std::uint32_t>(consumed));
        inspected.packedBytes = reader.position() - start;
        // An overflow is only noted; the frame is still kept and the walk goes on.
        inspected.runCut = unpacker.overflowed();
        inspected.frame = std::make_unique<Frame>();
        // Copies the pixels, so the frame outlives this pass's unpacker, and derives the
        // transparency flag and box.
        inspected.frame->assignPixels(width, height, unpacker.output());
        report.frames.push_back(std::move(inspected));
    }
    // Reached only when every claimed frame was read. Bytes left over are counted, not treated as
    // damage.
    report.trailingBytes = reader.remaining();
    return report;
}

} // namespace vk

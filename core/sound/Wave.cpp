// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound/Wave.h"

#include "core/seams/ResourceSource.h"

namespace vk {

namespace {

// Walks the chunks of a RIFF WAVE file held in memory and returns its format with a view of its
// samples, copying no sample data. findWaveResource fetches the bytes and hands them to parseWave,
// which checks the header, then steps from chunk to chunk until it has both parts. The bytes must
// outlive the returned view.
std::uint32_t readU32LE(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t readU16LE(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// The fifth character of id is the terminator and is not compared; p needs four readable bytes.
bool hasId(const std::uint8_t* p, const char (&id)[5])
{
    return p[0] == id[0] && p[1] == id[1] && p[2] == id[2] && p[3] == id[3];
}

} // namespace

std::optional<WaveView> parseWave(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 12 || !hasId(bytes.data(), "RIFF") || !hasId(bytes.data() + 8, "WAVE"))
        return std::nullopt;

    // The RIFF size names where the chunks end; a file cut short ends them
    // earlier, and nothing past the bytes we hold is ever read.
    const std::uint64_t riffEnd = std::uint64_t{8} + readU32LE(bytes.data() + 4);
    const std::uint64_t end = riffEnd < bytes.size() ? riffEnd : bytes.size();

    WaveView view;
    bool haveFormat = false;
    bool haveData = false;
    // Offsets are 64-bit, so adding a 32-bit length cannot wrap round and slip past the check
    // against end.
    std::uint64_t chunk = 12;
    while (chunk + 8 <= end) {
        const std::uint8_t* header = bytes.data() + chunk;
        const std::uint32_t length = readU32LE(header + 4);
        const std::uint64_t dataStart = chunk + 8;
        if (dataStart + length > end)
            return std::nullopt; // a chunk that claims more than the file holds
        const std::uint8_t* data = bytes.data() + dataStart;

        if (hasId(header, "fmt ") && !haveFormat) {
            if (length < 14)
                return std::nullopt;
            view.format.formatTag = readU16LE(data);
            view.format.channels = readU16LE(data + 2);
            view.format.samplesPerSecond = readU32LE(data + 4);
            view.format.averageBytesPerSecond = readU32LE(data + 8);
            view.format.blockAlign = readU16LE(data + 12);
            // Fourteen bytes end with blockAlign. The next two belong to this chunk only when
            // length reaches 16, otherwise the depth is given as 0.
            view.format.bitsPerSample = length >= 16 ? readU16LE(data + 14) : 0;
            haveFormat = true;
        } else if (hasId(header, "data") && !haveData) {
            view.samples = bytes.subspan(static_cast<std::size_t>(dataStart), length);
            haveData = true;
        }
        if (haveFormat && haveData)
            return view;
        // Chunks are padded to an even length.
        chunk = dataStart + ((std::uint64_t{length} + 1) & ~std::uint64_t{1});
    }
    // Fewer than 8 bytes are left before end, too few for another chunk header, and a part is
    // still lacking.
    return std::nullopt;
}

std::optional<WaveView> findWaveResource(const ResourceSource& resources, int resourceId)
{
    const std::optional<ResourceBytes> bytes = resources.find(ResourceKind::Wave, resourceId);
    if (!bytes)
        return std::nullopt;
    return parseWave(*bytes);
}

} // namespace vk

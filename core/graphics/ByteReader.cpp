// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/ByteReader.h"

#include "core/seams/ResourceSource.h"

#include <cstring>
#include <fstream>
#include <limits>

namespace vk {

// Points a reader at bytes it borrows or owns and moves a position through them that cannot pass
// the end. Each way of opening checks its input first and calls adopt only on success, so a failed
// open leaves the earlier data and position in place.
ByteReader::~ByteReader() = default;

void ByteReader::adopt(const std::uint8_t* bytes, std::uint32_t byteCount)
{
    data = bytes;
    length = byteCount;
    pos = 0;
}

bool ByteReader::open(const ResourceSource& resources, int resourceId)
{
    const auto found = resources.find(ResourceKind::PackedImage, resourceId);
    if (!found || found->data() == nullptr || found->size() > std::numeric_limits<std::uint32_t>::max())
        return false;
    ownedData.reset();
    adopt(found->data(), static_cast<std::uint32_t>(found->size()));
    return true;
}

bool ByteReader::open(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff end = in.tellg();
    // A failed tellg gives -1, so this refuses it together with the empty file.
    if (end <= 0 || static_cast<unsigned long long>(end) > std::numeric_limits<std::uint32_t>::max())
        return false;
    const auto byteCount = static_cast<std::uint32_t>(end);
    auto bytes = std::make_unique<std::uint8_t[]>(byteCount);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.get()), static_cast<std::streamsize>(byteCount)))
        return false;
    // Frees the bytes of an earlier file. The local pointer is null after the move, so adopt must
    // take the address from ownedData.
    ownedData = std::move(bytes);
    adopt(ownedData.get(), byteCount);
    return true;
}

bool ByteReader::openBytes(const std::uint8_t* bytes, std::uint32_t byteCount)
{
    if (bytes == nullptr || byteCount == 0)
        return false;
    ownedData.reset();
    adopt(bytes, byteCount);
    return true;
}

std::uint16_t ByteReader::readU16BE()
{
    if (remaining() < 2) {
        skip(2);
        return 0;
    }
    // High byte first: 01 02 gives 258.
    const unsigned value = data[pos] * 256u + data[pos + 1];
    pos += 2;
    return static_cast<std::uint16_t>(value);
}

bool ByteReader::matchTag(const char* text)
{
    // The terminating zero counts, so "AB" needs three bytes. A mismatch leaves the position
    // unmoved.
    const std::size_t tagLength = std::strlen(text) + 1;
    if (tagLength > remaining())
        return false;
    if (std::memcmp(data + pos, text, tagLength) != 0)
        return false;
    pos += static_cast<std::uint32_t>(tagLength);
    return true;
}

const std::uint8_t* ByteReader::current() const { return data == nullptr ? nullptr : data + pos; }

// Comparing with what remains, before adding, keeps a huge n from wrapping the position.
void ByteReader::skip(std::uint32_t n) { pos = n > remaining() ? length : pos + n; }

} // namespace vk

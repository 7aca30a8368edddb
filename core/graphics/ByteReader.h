// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Holds the bytes of one packed image container while it is read.
//
// Every read is bounded by the bytes held, so a container cut short can
// never make its reader look past its data: skip stops at the end, and a
// readU16BE cut short yields 0 and leaves the position at the end (a
// container that ends inside its frame count has no frames). Frame records
// cut short are refused by Frame::readRecord.

#include <cstdint>
#include <memory>
#include <string>

namespace vk {

class ResourceSource;

class ByteReader {
public:
    ByteReader() = default;
    virtual ~ByteReader();
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    // A packed-image resource of the source, read in place (borrowed: the
    // source must outlive the reading).
    bool open(const ResourceSource& resources, int resourceId);
    // A file, read whole into memory (owned). An empty file fails.
    bool open(const std::string& path);
    // Bytes already in memory, borrowed (tools and tests). Empty bytes fail,
    // as an empty file does.
    bool openBytes(const std::uint8_t* bytes, std::uint32_t length);

    std::uint16_t readU16BE();
    // Compares the bytes at the position with text and its terminating zero.
    bool matchTag(const char* text);
    // The byte at the position; null when no data is held.
    const std::uint8_t* current() const;
    void skip(std::uint32_t n);

    std::uint32_t position() const { return pos; }
    std::uint32_t size() const { return length; }
    // Bytes left from the position to the end.
    std::uint32_t remaining() const { return pos < length ? length - pos : 0; }
    // True when the data is someone else's (a resource), false when this
    // reader read it from a file and frees it.
    bool borrowed() const { return data != nullptr && !ownedData; }

private:
    void adopt(const std::uint8_t* bytes, std::uint32_t byteCount);

    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    std::uint32_t pos = 0;
    std::unique_ptr<std::uint8_t[]> ownedData; // set when data is read from a file
};

} // namespace vk

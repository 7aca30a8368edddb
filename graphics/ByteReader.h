#pragma once
// Holds the bytes of one packed image container while it is read.

#include <cstdint>
#include <memory>
#include <string>

namespace vk {

class ByteReader {
public:
    ByteReader() = default;
    virtual ~ByteReader();
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    // A packed-image resource, read in place (borrowed).
    bool open(int resourceId);
    // A file, read whole into memory (owned). An empty file fails.
    bool open(const std::string& path);
    // Bytes already in memory, borrowed (tools and tests).
    bool openBytes(const std::uint8_t* bytes, std::uint32_t length);

    std::uint16_t readU16BE();
    bool matchTag(const char* text);
    const std::uint8_t* current() const;
    void skip(std::uint32_t n);

    std::uint32_t position() const { return pos; }
    std::uint32_t size() const { return length; }
    // Bytes left from the position to the end.
    std::uint32_t remaining() const { return pos < length ? length - pos : 0; }

private:
    const std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    std::uint32_t pos = 0;
    std::unique_ptr<std::uint8_t[]> ownedData; // set when data is read from a file
};

} // namespace vk

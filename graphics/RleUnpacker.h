#pragma once
// Unpacks the run-length coded pixels of one packed record.

#include <cstdint>
#include <memory>

namespace vk {

class RleUnpacker {
public:
    RleUnpacker() = default;
    virtual ~RleUnpacker();

    // Unpacks the escape byte and tokens at source (at most `available`
    // bytes) into a new output of pixelCount bytes; returns the bytes consumed.
    std::int32_t unpack(const std::uint8_t* source, std::uint32_t available,
                        std::int32_t pixelCount);
    const std::uint8_t* output() const { return out.get(); }
    std::int32_t outputSize() const { return outSize; }

private:
    std::unique_ptr<std::uint8_t[]> out;
    std::int32_t outSize = 0;
};

} // namespace vk

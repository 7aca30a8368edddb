// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Unpacks the run-length coded pixels of one packed record: an escape byte E,
// then tokens until the frame is full. A byte other than E is one pixel; E,
// value, count is count pixels of value (count 0 gives none). A run may cross
// row ends; one that would overfill the frame is cut at its last pixel.

#include <cstdint>
#include <memory>

namespace vk {

class RleUnpacker {
public:
    // What unpack returns when the source ends before the frame is full.
    static constexpr std::int32_t truncated = -1;

    RleUnpacker() = default;
    virtual ~RleUnpacker();
    RleUnpacker(const RleUnpacker&) = delete;
    RleUnpacker& operator=(const RleUnpacker&) = delete;

    // Unpacks the escape byte and tokens at source (at most `available`
    // bytes) into a new zero-filled output of pixelCount bytes. Returns the
    // bytes consumed, the escape byte included (1 for a frame without
    // pixels), or `truncated` when the source ends first, in which case the
    // output holds what was produced before the end.
    std::int32_t unpack(const std::uint8_t* source, std::uint32_t available, std::int32_t pixelCount);

    // What one unpack into a caller's block found.
    struct Result {
        std::int32_t consumed = truncated; // as unpack returns it
        std::int32_t produced = 0;
        bool runCut = false;
    };
    // The same decoding straight into `target`, which holds pixelCount
    // bytes: a frame unpacks into its own block, without a buffer between.
    // A truncated source leaves the pixels it did not reach as zero.
    static Result unpackInto(const std::uint8_t* source, std::uint32_t available, std::uint8_t* target,
                             std::int32_t pixelCount);
    const std::uint8_t* output() const { return out.get(); }
    std::int32_t outputSize() const { return outSize; }
    // Pixels the last unpack produced (less than outputSize when truncated).
    std::int32_t produced() const { return producedCount; }
    // Whether the last unpack cut a run that would have overfilled the frame.
    bool overflowed() const { return runCut; }

    // The most pixels that `available` bytes of tokens (escape excluded)
    // can produce: every three bytes a run of 255, the rest literals. A
    // record claiming more is damaged, which tells before allocating.
    static std::uint64_t maxPixelsFrom(std::uint32_t available);

private:
    std::unique_ptr<std::uint8_t[]> out;
    std::int32_t outSize = 0;
    std::int32_t producedCount = 0;
    bool runCut = false;
};

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/Surface.h"

#include "core/graphics/Frame.h"
#include "core/graphics/WordPixels.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace vk {

namespace {

using Pixels16 = std::uint8_t __attribute__((vector_size(16)));
using Pixels8 = std::uint8_t __attribute__((vector_size(8)));

// A mask of the bytes that are not 236 selects between frame and surface,
// without a branch per pixel. The vector types become the target's vector
// registers, or plain words without.
template <class Pixels>
Pixels blended(const std::uint8_t* dst, const std::uint8_t* src)
{
    Pixels from;
    Pixels to;
    std::memcpy(&from, src, sizeof(Pixels));
    std::memcpy(&to, dst, sizeof(Pixels));
    const auto keep = reinterpret_cast<Pixels>(from != transparentIndex);
    return (from & keep) | (to & ~keep);
}

template <class Pixels>
void store(std::uint8_t* dst, const Pixels& pixels)
{
    std::memcpy(dst, &pixels, sizeof(Pixels));
}

// Sixteen pixels a step. The last step of a row that is no multiple of the
// step overlaps the one before instead of going pixel by pixel: a pixel
// blended twice from the same frame pixel ends up the same, and the visible
// parts of the figures' rows are seldom a multiple of sixteen wide. That
// last step reads the surface before the steps before it write: reading
// bytes just written by an overlapping store would stall the processor.
void blendRow(std::uint8_t* dst, const std::uint8_t* src, std::size_t span)
{
#if defined(__wasm__) && !defined(__wasm_simd128__)
    // No vector registers: the vector types would go a byte at a time.
    wordpixels::blendRow(dst, src, span);
    return;
#endif
    constexpr std::size_t lane = sizeof(Pixels16);
    if (span >= lane) {
        const std::size_t tailAt = span - lane;
        const Pixels16 tail = blended<Pixels16>(dst + tailAt, src + tailAt);
        for (std::size_t c = 0; c + lane <= span; c += lane)
            store(dst + c, blended<Pixels16>(dst + c, src + c));
        store(dst + tailAt, tail);
        return;
    }
    constexpr std::size_t half = sizeof(Pixels8);
    if (span >= half) {
        const Pixels8 head = blended<Pixels8>(dst, src);
        const Pixels8 tail = blended<Pixels8>(dst + span - half, src + span - half);
        store(dst, head);
        store(dst + span - half, tail);
        return;
    }
    for (std::size_t c = 0; c < span; ++c) {
        if (src[c] != transparentIndex)
            dst[c] = src[c];
    }
}

// A row of an opaque frame. The clipped rows of figures and tiles are a few
// dozen bytes, where a call of the library's copy costs more than the copy:
// the same overlapping steps as blendRow do them in line.
void copyRow(std::uint8_t* dst, const std::uint8_t* src, std::size_t span)
{
    constexpr std::size_t lane = sizeof(Pixels16);
    constexpr std::size_t inlineUpTo = 4 * lane;
    if (span > inlineUpTo) {
        std::memcpy(dst, src, span);
        return;
    }
    if (span >= lane) {
        Pixels16 step;
        for (std::size_t c = 0; c + lane <= span; c += lane) {
            std::memcpy(&step, src + c, lane);
            store(dst + c, step);
        }
        std::memcpy(&step, src + span - lane, lane);
        store(dst + span - lane, step);
        return;
    }
    constexpr std::size_t half = sizeof(Pixels8);
    if (span >= half) {
        Pixels8 head;
        Pixels8 tail;
        std::memcpy(&head, src, half);
        std::memcpy(&tail, src + span - half, half);
        store(dst, head);
        store(dst + span - half, tail);
        return;
    }
    for (std::size_t c = 0; c < span; ++c)
        dst[c] = src[c];
}

} // namespace

Surface::~Surface() = default;

std::uint64_t nextRunVersion()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void Surface::blit(const Frame& frame, std::int32_t x, std::int32_t y, const void* owner)
{
    if (frame.pixels == nullptr || frame.allTransparent)
        return;
    if (recorder != nullptr && recorder->take(frame, x, y, owner))
        return;
    drawClipped(frame, x, y, bounds());
}

void Surface::drawClipped(const Frame& frame, std::int32_t x, std::int32_t y, const PixelRect& clip)
{
    if (pixels == nullptr || frame.pixels == nullptr || frame.allTransparent)
        return;
    const PixelRect area = intersection(areaOf(frame, x, y), intersection(clip, bounds()));
    if (area.empty())
        return;
    const std::int64_t w = frame.width;
    const std::int64_t c0 = std::int64_t{area.left} - x;
    const std::int64_t r0 = std::int64_t{area.top} - y;
    const std::int64_t rows = area.bottom - area.top;
    const auto span = static_cast<std::size_t>(area.right - area.left);
    const std::uint8_t* src = frame.pixels + r0 * w + c0;
    std::uint8_t* dst = pixels + std::int64_t{area.top} * width + area.left;
    if (!frame.hasTransparent) {
        for (std::int64_t r = 0; r < rows; ++r, src += w, dst += width)
            copyRow(dst, src, span);
        return;
    }
    for (std::int64_t r = 0; r < rows; ++r, src += w, dst += width)
        blendRow(dst, src, span);
}

} // namespace vk

#include "graphics/Surface.h"

#include "graphics/Frame.h"
#include "graphics/PictureRecorder.h"

#include <algorithm>
#include <cstring>

namespace vk {

Surface::~Surface() = default;

void Surface::blit(const Frame& frame, std::int32_t x, std::int32_t y)
{
    if (frame.pixels == nullptr || frame.allTransparent)
        return;
    if (recorder != nullptr && recorder->take(frame, x, y))
        return;
    drawClipped(frame, x, y, bounds());
}

PixelRect Surface::areaOf(const Frame& frame, std::int32_t x, std::int32_t y) const
{
    // 64-bit edges: positions near the int32 limits must clip, not wrap.
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + frame.width, width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + frame.height, height);
    if (left >= right || top >= bottom)
        return {};
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right),
            static_cast<std::int32_t>(bottom)};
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
            std::memcpy(dst, src, span);
        return;
    }
    // Sixteen pixels at a time: a mask of the bytes that are not 236 selects
    // between frame and surface, without a branch per pixel. The vector
    // type becomes the target's vector registers, or plain words without.
    using Pixels16 = std::uint8_t __attribute__((vector_size(16)));
    constexpr std::size_t lane = sizeof(Pixels16);
    for (std::int64_t r = 0; r < rows; ++r, src += w, dst += width) {
        std::size_t c = 0;
        for (; c + lane <= span; c += lane) {
            Pixels16 from;
            Pixels16 to;
            std::memcpy(&from, src + c, lane);
            std::memcpy(&to, dst + c, lane);
            const auto keep = reinterpret_cast<Pixels16>(from != transparentIndex);
            to = (from & keep) | (to & ~keep);
            std::memcpy(dst + c, &to, lane);
        }
        for (; c < span; ++c) {
            if (src[c] != transparentIndex)
                dst[c] = src[c];
        }
    }
}

} // namespace vk

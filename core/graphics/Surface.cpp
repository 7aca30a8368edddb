#include "graphics/Surface.h"

#include "graphics/Frame.h"

#include <cstring>

namespace vk {

Surface::~Surface() = default;

void Surface::blit(const Frame& frame, std::int32_t x, std::int32_t y)
{
    // 64-bit edges: positions near the int32 limits must clip, not wrap.
    const std::int64_t surfaceW = width;
    const std::int64_t surfaceH = height;
    const std::int64_t w = frame.width;
    const std::int64_t h = frame.height;
    if (pixels == nullptr || frame.pixels == nullptr || frame.allTransparent)
        return;
    if (y >= surfaceH || x >= surfaceW || y + h < 0 || x + w < 0)
        return;
    const std::int64_t c0 = x < 0 ? -std::int64_t{x} : 0;
    const std::int64_t c1 = x + w > surfaceW ? surfaceW - x : w;
    const std::int64_t r0 = y < 0 ? -std::int64_t{y} : 0;
    const std::int64_t r1 = y + h > surfaceH ? surfaceH - y : h;
    if (r0 >= r1 || c0 >= c1)
        return;

    const auto span = static_cast<std::size_t>(c1 - c0);
    const std::uint8_t* src = frame.pixels + r0 * w + c0;
    std::uint8_t* dst = pixels + (y + r0) * surfaceW + x + c0;
    if (!frame.hasTransparent) {
        for (std::int64_t r = r0; r < r1; ++r, src += w, dst += surfaceW)
            std::memcpy(dst, src, span);
        return;
    }
    // Sixteen pixels at a time: a mask of the bytes that are not 236 selects
    // between frame and surface, without a branch per pixel. The vector
    // type becomes the target's vector registers, or plain words without.
    using Pixels16 = std::uint8_t __attribute__((vector_size(16)));
    constexpr std::size_t lane = sizeof(Pixels16);
    for (std::int64_t r = r0; r < r1; ++r, src += w, dst += surfaceW) {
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

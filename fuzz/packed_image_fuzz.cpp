// SPDX-License-Identifier: GPL-3.0-or-later
// Packed image containers as the game and the tools read them: the game's
// loader, every frame drawn around and across the edges of the screen, the
// strict inspector, and a container repacked from what the inspector read,
// which must read back to the same frames.

#include "core/graphics/ImageSet.h"
#include "core/graphics/PackedImageInspector.h"
#include "core/graphics/PackedImageWriter.h"
#include "core/graphics/Screen.h"
#include "core/graphics/testing/MemoryResourceSource.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int containerId = 246;
constexpr std::uint8_t loadedFramesAtMost = 64;

// Straddling each edge and corner, just inside and just outside, and far
// away in both directions, where clipping decides. Only a frame's edge
// rows and columns are what clipping can get wrong, so large frames (the
// backgrounds) are drawn at fewer places to keep the runs fast, and so is
// only the start of a set: a damaged count of 65 535 gives as many default
// frames, all alike.
void drawEverywhere(vk::ImageSet& set, vk::Screen& screen)
{
    constexpr std::int32_t far = INT32_MAX / 2;
    constexpr std::int32_t framesDrawn = 32;
    for (std::int32_t k = 0; k < std::min(set.frameCount(), framesDrawn); ++k) {
        const vk::Frame* frame = set.frameAt(k);
        const std::int32_t w = frame->width;
        const std::int32_t h = frame->height;
        const std::vector<std::int32_t> xs = frame->pixelCount <= 64 * 64
            ? std::vector<std::int32_t>{-far, -w, -w + 1, 0, screen.width - w, screen.width - 1, screen.width, far}
            : std::vector<std::int32_t>{-w + 1, screen.width - 1, far};
        const std::vector<std::int32_t> ys = frame->pixelCount <= 64 * 64
            ? std::vector<std::int32_t>{-far, -h, -h + 1, 0, screen.height - h, screen.height - 1, screen.height, far}
            : std::vector<std::int32_t>{-h + 1, screen.height - 1, -far};
        for (const std::int32_t x : xs)
            for (const std::int32_t y : ys)
                set.drawFrame(screen, x, y, k);
    }
}

bool samePixels(const vk::Frame& a, const vk::Frame& b)
{
    return a.width == b.width && a.height == b.height && a.pixelCount == b.pixelCount &&
        (a.pixelCount == 0 || std::memcmp(a.pixels, b.pixels, static_cast<std::size_t>(a.pixelCount)) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static vk::Screen screen;

    // The game's loader adds as many frames as the count claims, default
    // ones past a damaged record: a count of 65 535 costs a tenth of a second
    // and tells nothing that 64 does not, so larger counts are cut.
    std::vector<std::uint8_t> bytes(data, data + size);
    const bool countCut = bytes.size() >= 2 && (bytes[0] != 0 || bytes[1] > loadedFramesAtMost);
    if (countCut) {
        bytes[0] = 0;
        bytes[1] = static_cast<std::uint8_t>(bytes[1] % (loadedFramesAtMost + 1));
    }
    vk::MemoryResourceSource source;
    source.add(vk::ResourceKind::PackedImage, containerId, std::move(bytes));
    vk::ImageSet set;
    set.load(source, containerId);
    drawEverywhere(set, screen);

    const vk::ContainerReport report = vk::inspectContainer({data, size});
    if (report.damage)
        return 0;
    // A whole container: the game reads the same frames as the inspector.
    if (!countCut && static_cast<std::size_t>(set.frameCount()) != report.frames.size())
        std::abort();
    std::vector<vk::FramePixels> frames;
    for (std::size_t k = 0; k < report.frames.size(); ++k) {
        const vk::Frame& frame = *report.frames[k].frame;
        if (k < static_cast<std::size_t>(set.frameCount()) &&
            !samePixels(frame, *set.frameAt(static_cast<std::int32_t>(k))))
            std::abort();
        vk::FramePixels pixels;
        pixels.width = static_cast<std::uint16_t>(frame.width);
        pixels.height = static_cast<std::uint16_t>(frame.height);
        pixels.pixels.assign(frame.pixels, frame.pixels + frame.pixelCount);
        frames.push_back(std::move(pixels));
    }
    const std::vector<std::uint8_t> repacked = vk::packContainer(frames);
    const vk::ContainerReport reread = vk::inspectContainer(repacked);
    if (reread.damage || reread.trailingBytes != 0 || reread.frames.size() != frames.size())
        std::abort();
    for (std::size_t k = 0; k < frames.size(); ++k) {
        if (!samePixels(*reread.frames[k].frame, *report.frames[k].frame))
            std::abort();
    }
    return 0;
}

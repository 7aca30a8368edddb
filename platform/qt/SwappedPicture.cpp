// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/SwappedPicture.h"

namespace vk {

// Turns picture rectangles into buffer pixels: at a bufferScale of 3, {10, 20, 14, 22} becomes
// {30, 60, 42, 66}; at 1 they stay as they are.
void SwappedPicture::showScaled(int buffer, std::span<const PixelRect> rects)
{
    const int s = bufferScale;
    scaledRects.clear();
    for (const PixelRect& r : rects)
        scaledRects.push_back({r.left * s, r.top * s, r.right * s, r.bottom * s});
    sink.show(buffer, scaledRects);
}

bool SwappedPicture::present(const std::uint8_t* pixels, int width, int height, const ColourTable& colours, int scale)
{
    const PixelRect all{0, 0, width, height};
    return present(pixels, width, height, colours, scale, {&all, 1});
}

bool SwappedPicture::present(const std::uint8_t* pixels, int width, int height, const ColourTable& colours, int scale,
                             std::span<const PixelRect> mayHaveChanged)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || scale <= 0)
        return false;
    const PixelRect whole{0, 0, width, height};
    if (width != pictureWidth || height != pictureHeight || scale != pictureScale) {
        forget();
        shown = -1; // the buffers are new
        // Zeroed before the sink is asked: no valid picture has size 0, so after a failure the
        // next call comes through here again.
        pictureWidth = pictureHeight = pictureScale = bufferScale = 0;
        if (sink.resizeScaled(width, height, scale))
            bufferScale = 1;
        else if (sink.resize(width * scale, height * scale))
            bufferScale = scale;
        else
            return false;
        pictureWidth = width;
        pictureHeight = height;
        pictureScale = scale;
        for (Held& buffer : held)
            buffer.missed = ChangedRegion(whole);
    }

    // What differs from the picture on the screen is what is shown.
    if (shown < 0 || showWhole || colours != onScreenColours)
        onScreen.forget();
    // A change of colours alters no index, so the comparison alone would miss it; forgetting the
    // shown picture first makes the whole of it count as changed.
    const ChangedRegion changed = onScreen.differences(pixels, width, height, mayHaveChanged);
    if (changed.isEmpty())
        return false;
    // Both buffers note the change, though only one is written now; the other catches up when its
    // turn comes.
    for (Held& buffer : held) {
        buffer.missed.add(changed);
        if (buffer.colours != colours)
            buffer.whole = true;
    }

    // Buffer 0 comes first, as shown is -1 then; after that the two alternate.
    const int next = shown == 0 ? 1 : 0;
    Held& target = held[static_cast<std::size_t>(next)];
    std::uint32_t* out = sink.writable(next);
    if (out == nullptr)
        return false;
    const std::size_t stride = sink.stride();
    const auto w = static_cast<std::size_t>(width);
    const auto s = static_cast<std::size_t>(bufferScale);
    const auto convert = [&](const PixelRect& r) {
        const std::size_t from = static_cast<std::size_t>(r.top) * w + static_cast<std::size_t>(r.left);
        expandPicture(pixels + from, w, r.right - r.left, r.bottom - r.top, colours,
                      out + static_cast<std::size_t>(r.top) * s * stride + static_cast<std::size_t>(r.left) * s, stride,
                      bufferScale);
    };
    // If one picture changed A and the next changes B, the buffer now due missed both and has A
    // and B converted.
    if (target.whole) {
        convert(whole);
    } else {
        for (const PixelRect& r : target.missed.rects())
            convert(r);
    }
    target.missed.clear();
    target.whole = false;
    target.colours = colours;

    // Recorded only once the buffer is written, so a failed writable() above leaves the record of
    // the screen as it was.
    onScreen.take(pixels, width, height, changed);
    onScreenColours = colours;
    showWhole = false;

    // Only the difference from the screen is announced, not all that was converted: the catching
    // up brings in pixels the screen already shows.
    showScaled(next, changed.rects());
    shown = next;
    return true;
}

void SwappedPicture::showAgain()
{
    if (shown < 0)
        return;
    const PixelRect all{0, 0, pictureWidth, pictureHeight};
    showScaled(shown, {&all, 1});
}

// Only sets marks: the buffers keep their contents and `shown` stays, so showAgain() still works
// until the next present().
void SwappedPicture::forget()
{
    for (Held& buffer : held)
        buffer.whole = true;
    showWhole = true;
}

} // namespace vk

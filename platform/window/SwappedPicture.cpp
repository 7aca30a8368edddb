/*
 * Shows a picture through the sink by writing the buffer that is not on the screen and then
 * swapping to it. Each buffer remembers in missed what has changed since it was last written,
 * because it sat out the frames shown from the other one. present finds the change against
 * onScreen, adds it to that debt, expands only the stale box of the next buffer and has the sink
 * show it.
 */
#include "window/SwappedPicture.h"

#include <algorithm>
#include <cstring>

namespace vk {

namespace {

PictureBox unite(const PictureBox& a, const PictureBox& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

PictureBox SwappedPicture::scaled(PictureBox box) const
{
    const int s = pictureScale;
    return {box.left * s, box.top * s, box.right * s, box.bottom * s};
}

bool SwappedPicture::present(const std::uint8_t* pixels, int width, int height, const ColourTable& colours,
                             int scale)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || scale <= 0)
        return false;
    if (width != pictureWidth || height != pictureHeight || scale != pictureScale) {
        forget();
        shown = -1; // the buffers are new
        // Zeros match no valid size, so if the resize fails the next call tries it again.
        pictureWidth = pictureHeight = pictureScale = 0;
        if (!sink.resize(width * scale, height * scale))
            return false;
        pictureWidth = width;
        pictureHeight = height;
        pictureScale = scale;
    }
    const PictureBox whole{0, 0, width, height};
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);

    // What differs from the picture on the screen is what is shown.
    const bool newColours = colours != onScreenColours;
    PictureBox changed = whole;
    if (shown >= 0 && !newColours && !showWhole) {
        changed = changedBox(onScreen.data(), pixels, width, height);
        if (changed.empty())
            return false;
    }
    for (Held& buffer : held) {
        buffer.missed = unite(buffer.missed, changed);
        if (buffer.colours != colours)
            buffer.whole = true;
    }

    const int next = shown == 0 ? 1 : 0;
    Held& target = held[static_cast<std::size_t>(next)];
    std::uint32_t* out = sink.writable(next);
    // onScreen is not yet updated here, so the next call finds the same change again.
    if (out == nullptr)
        return false;
    // If box A went into buffer 1 and box B changes now, buffer 0 needs both A and B expanded,
    // while the screen differs only in B.
    const PictureBox stale = target.whole ? whole : target.missed;
    const std::size_t stride = sink.stride();
    const auto w = static_cast<std::size_t>(width);
    const auto s = static_cast<std::size_t>(scale);
    const std::size_t from = static_cast<std::size_t>(stale.top) * w + static_cast<std::size_t>(stale.left);
    expandPicture(pixels + from, w, stale.width(), stale.height(), colours,
                  out + static_cast<std::size_t>(stale.top) * s * stride + static_cast<std::size_t>(stale.left) * s,
                  stride, scale);
    target = Held{{}, false, colours};

    // Whole rows: outside the box they are the same already.
    onScreen.resize(count);
    const std::size_t firstRow = static_cast<std::size_t>(changed.top) * w;
    std::memcpy(onScreen.data() + firstRow, pixels + firstRow, static_cast<std::size_t>(changed.height()) * w);
    onScreenColours = colours;
    showWhole = false;

    sink.show(next, scaled(changed));
    shown = next;
    return true;
}

// Shows the current buffer again in full without writing to it; with no buffer shown yet it does
// nothing.
void SwappedPicture::showAgain()
{
    if (shown >= 0)
        sink.show(shown, scaled({0, 0, pictureWidth, pictureHeight}));
}

// shown stays as it is, so the next present still writes the other buffer, in full and even when
// the picture is the same.
void SwappedPicture::forget()
{
    for (Held& buffer : held)
        buffer.whole = true;
    showWhole = true;
}

} // namespace vk

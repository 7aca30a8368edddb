#include "window/SwappedPicture.h"

#include <cstring>

namespace vk {

bool SwappedPicture::holds(const Held& buffer, const ColourTable& colours) const
{
    return buffer.valid && buffer.scale == pictureScale && buffer.colours == colours;
}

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
        shown = -1;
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
    PictureBox onScreen = whole;
    if (shown >= 0 && holds(held[static_cast<std::size_t>(shown)], colours)) {
        onScreen = changedBox(held[static_cast<std::size_t>(shown)].indices.data(), pixels, width, height);
        if (onScreen.empty())
            return false;
    }

    // The other buffer holds the picture before that one: what differs from
    // it is converted again.
    const int next = shown == 0 ? 1 : 0;
    Held& target = held[static_cast<std::size_t>(next)];
    PictureBox stale = whole;
    if (holds(target, colours))
        stale = changedBox(target.indices.data(), pixels, width, height);
    std::uint32_t* out = sink.writable(next);
    if (out == nullptr)
        return false;
    if (!stale.empty()) {
        const std::size_t stride = sink.stride();
        const auto w = static_cast<std::size_t>(width);
        const auto s = static_cast<std::size_t>(scale);
        const std::size_t from = static_cast<std::size_t>(stale.top) * w + static_cast<std::size_t>(stale.left);
        expandPicture(pixels + from, w, stale.width(), stale.height(), colours,
                      out + static_cast<std::size_t>(stale.top) * s * stride + static_cast<std::size_t>(stale.left) * s,
                      stride, scale);
        // Whole rows: outside the box they are the same already.
        target.indices.resize(count);
        const std::size_t firstRow = static_cast<std::size_t>(stale.top) * w;
        std::memcpy(target.indices.data() + firstRow, pixels + firstRow, static_cast<std::size_t>(stale.height()) * w);
    }
    target.colours = colours;
    target.scale = scale;
    target.valid = true;

    sink.show(next, scaled(onScreen));
    shown = next;
    return true;
}

void SwappedPicture::showAgain()
{
    if (shown >= 0)
        sink.show(shown, scaled({0, 0, pictureWidth, pictureHeight}));
}

void SwappedPicture::forget()
{
    for (Held& buffer : held)
        buffer.valid = false;
}

} // namespace vk

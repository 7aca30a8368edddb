// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/ShownPixels.h"

#include "platform/qt/Presentation.h"

#include <cstddef>
#include <cstring>

namespace vk {

ChangedRegion ShownPixels::differences(const std::uint8_t* pixels, int width, int height,
                                       std::span<const PixelRect> mayHaveChanged) const
{
    const PixelRect whole{0, 0, width, height};
    ChangedRegion changed(whole);
    // At another size the rows of the stored copy have another length, so comparing by offset
    // would pair the wrong pixels.
    if (!known || width != shownWidth || height != shownHeight) {
        changed.addWhole();
        return changed;
    }
    for (const PixelRect& area : mayHaveChanged)
        if (const PixelRect box = changedBox(onScreen.data(), pixels, width, intersection(area, whole)); !box.empty())
            changed.add(box);
    return changed;
}

// `differed` must come from differences() for these same pixels: only its rectangles are copied,
// and a change left out would stay wrong in the stored picture.
void ShownPixels::take(const std::uint8_t* pixels, int width, int height, const ChangedRegion& differed)
{
    const auto w = static_cast<std::size_t>(width);
    if (width != shownWidth || height != shownHeight || !known) {
        onScreen.assign(pixels, pixels + w * static_cast<std::size_t>(height));
        shownWidth = width;
        shownHeight = height;
        known = true;
        return;
    }
    for (const PixelRect& r : differed.rects())
        for (int y = r.top; y < r.bottom; ++y) {
            // One offset serves both pictures, as their rows are equally long: at width 320, row 2
            // and left 5 give 645.
            const std::size_t at = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(r.left);
            std::memcpy(onScreen.data() + at, pixels + at, static_cast<std::size_t>(r.right - r.left));
        }
}

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The palette indices on the screen, and where a new picture differs from
// them: the one answer to "what changed" that both ways of showing the
// picture (Qt's painting and our own buffers) go by. The Screen says where
// its pixels may have changed; only there is the new picture compared with
// the one shown, so a figure drawn again in the same place costs nothing.

#include "core/graphics/PixelRect.h"
#include "core/redraw/ChangedRegion.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vk {

class ShownPixels {
public:
    // Where this picture of width x height indices differs from the one
    // shown, looked for only in mayHaveChanged: rectangles of the picture
    // outside which it is the same as the last one taken. The whole picture
    // when nothing is known to be shown (at first, after forget(), at
    // another size).
    ChangedRegion differences(const std::uint8_t* pixels, int width, int height,
                              std::span<const PixelRect> mayHaveChanged) const;
    // The picture is on the screen now, where it differed as found.
    void take(const std::uint8_t* pixels, int width, int height, const ChangedRegion& differed);
    // Nothing of what is on the screen can be relied on.
    void forget() { known = false; }

private:
    std::vector<std::uint8_t> onScreen;
    int shownWidth = 0;
    int shownHeight = 0;
    bool known = false;
};

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture shown from two buffers by turns: while the window system may
// still be reading the buffer shown last, the next picture goes into the
// other one, so presenting never waits for it. Only what differs from the
// picture on the screen is shown; each buffer keeps where it has missed
// changes since it was last written, and only that is converted into it.

#include "core/redraw/ChangedRegion.h"

#include "platform/qt/PictureSink.h"
#include "platform/qt/Presentation.h"
#include "platform/qt/ShownPixels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vk {

class SwappedPicture {
public:
    explicit SwappedPicture(PictureSink& output) : sink(output) {}

    // Shows a picture of width x height palette indices, each a square of
    // scale x scale pixels. Changes are looked for only in mayHaveChanged,
    // rectangles of the picture outside which it is the same as the one
    // given last. Returns whether anything on the screen changed: false for
    // the same picture again, and when the buffers cannot be had.
    bool present(const std::uint8_t* pixels, int width, int height, const ColourTable& colours, int scale,
                 std::span<const PixelRect> mayHaveChanged);
    // The same with changes looked for all over the picture.
    bool present(const std::uint8_t* pixels, int width, int height, const ColourTable& colours, int scale);
    // Shows the last picture again, all of it, as after the window was
    // covered.
    void showAgain();
    // The next picture is converted and shown whole.
    void forget();

private:
    struct Held {
        ChangedRegion missed; // since it was last written
        bool whole = true;    // all of it is to be written
        ColourTable colours{};
    };

    void showScaled(int buffer, std::span<const PixelRect> rects);

    PictureSink& sink;
    std::array<Held, 2> held;
    ShownPixels onScreen;
    std::vector<PixelRect> scaledRects;
    ColourTable onScreenColours{};
    bool showWhole = true;
    int shown = -1; // the buffer on the screen, -1 before the first
    int pictureWidth = 0;
    int pictureHeight = 0;
    int pictureScale = 0;
    int bufferScale = 0; // what is left to us when the sink scales
};

} // namespace vk

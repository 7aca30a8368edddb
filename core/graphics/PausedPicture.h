// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture of a paused game: the last game picture dimmed, with a caption
// in the game's lettering across its middle and, under it, a line at the
// size the game's own panel texts have (which key goes on). Everything stays in the 8-bit
// picture and its palette: every pixel goes to the palette colour nearest to
// a darker shade of its own, and the caption is drawn in the palette's
// lightest colour over a shadow in its darkest, so the window presents it
// like any other picture. The game's own pixels are kept and put back.

#include <cstdint>
#include <string_view>
#include <vector>

namespace vk {

class Palette;
class PixelBuffer;

class PausedPicture {
public:
    // How much of each colour's brightness stays, in percent.
    static constexpr int keptBrightness = 40;
    // Each caption pixel is a square of this many picture pixels.
    static constexpr int captionScale = 3;
    // Picture pixels between the caption's shadow and the line under it.
    static constexpr int hintGap = 6;

    // Keeps the picture's pixels, then dims them and draws the caption and
    // the line under it. Showing again while shown first puts the game's
    // pixels back.
    void show(PixelBuffer& picture, const Palette& palette, std::string_view caption, std::string_view hint = {});
    // Puts back the pixels that show() found; nothing when not shown.
    void hide(PixelBuffer& picture);
    bool isShown() const { return shown; }

    // For each index, the index whose colour is nearest to its dimmed colour
    // among the shown entries (indices the palette does not show map to its
    // darkest colour).
    static std::vector<std::uint8_t> dimmingMap(const Palette& palette);
    static std::uint8_t lightestIndex(const Palette& palette);
    static std::uint8_t darkestIndex(const Palette& palette);

private:
    std::vector<std::uint8_t> saved;
    bool shown = false;
};

} // namespace vk

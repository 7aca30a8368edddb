// SPDX-License-Identifier: GPL-3.0-or-later
// The paused game's picture: dimmed through the game's own palette, a caption
// on top, and the game's pixels put back when play goes on.

#include "core/graphics/PausedPicture.h"

#include "core/graphics/Lettering.h"
#include "core/graphics/Palette.h"
#include "core/graphics/PixelBuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vk {
namespace {

class Picture final : public PixelBuffer {
public:
    Picture(int w, int h, std::uint8_t fill) : storage(static_cast<std::size_t>(w * h), fill)
    {
        pixels = storage.data();
        width = w;
        height = h;
        pixelCount = byteSize = w * h;
    }
    std::vector<std::uint8_t> storage;
};

int brightness(const Palette& p, std::uint8_t i)
{
    const PaletteEntry& e = p.entries()[i];
    return e.red + e.green + e.blue;
}

TEST(PausedPicture, DimmingGoesToADarkerColourOfTheSamePalette)
{
    // The default palette is a grey ramp from white (0) towards black (235).
    const Palette grey;
    const auto map = PausedPicture::dimmingMap(grey);
    ASSERT_EQ(map.size(), 256u);
    for (int i = 0; i < shownPaletteEntries; ++i) {
        EXPECT_LT(map[static_cast<std::size_t>(i)], shownPaletteEntries);
        const int before = brightness(grey, static_cast<std::uint8_t>(i));
        const int after = brightness(grey, map[static_cast<std::size_t>(i)]);
        // About 40 % of the brightness, within the ramp's step.
        EXPECT_NEAR(after, before * PausedPicture::keptBrightness / 100, 12) << i;
    }
    // Indices that the palette does not show go to its darkest colour.
    EXPECT_EQ(map[240], PausedPicture::darkestIndex(grey));
    EXPECT_EQ(PausedPicture::lightestIndex(grey), 0);
    EXPECT_EQ(PausedPicture::darkestIndex(grey), 235);
}

TEST(PausedPicture, ColouredPaletteDimsWithinItsHues)
{
    Palette p;
    // 0..117 a red ramp, 118..235 a blue ramp, both from bright to black.
    p.fillGradient(0, 118, 250, 0, 0, 0, 0, 0);
    p.fillGradient(118, 118, 0, 0, 250, 0, 0, 0);
    const auto map = PausedPicture::dimmingMap(p);
    EXPECT_LT(map[0], 118);   // bright red stays red
    EXPECT_GE(map[118], 118); // bright blue stays blue
    EXPECT_LT(p.entries()[map[0]].red, 120);
    EXPECT_GT(p.entries()[map[0]].red, 80);
}

TEST(PausedPicture, ShowDimsDrawsTheCaptionAndHidePutsThePictureBack)
{
    const Palette grey;
    Picture picture(320, 400, 10);
    picture.storage[5] = 0;
    const std::vector<std::uint8_t> before = picture.storage;
    PausedPicture paused;
    paused.show(picture, grey, "PAUS/PAUSED");
    ASSERT_TRUE(paused.isShown());

    const auto map = PausedPicture::dimmingMap(grey);
    EXPECT_EQ(picture.storage[0], map[10]);
    EXPECT_EQ(picture.storage[5], map[0]);
    // The caption's lightest pixels lie around the middle of the picture,
    // as wide as the lettering at its scale.
    const LetterMask mask = letterMask("PAUS/PAUSED");
    const std::uint8_t lightest = PausedPicture::lightestIndex(grey);
    int minX = 320, maxX = -1, minY = 400, maxY = -1;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 320; ++x)
            if (picture.storage[static_cast<std::size_t>(y * 320 + x)] == lightest) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    EXPECT_EQ(maxX - minX + 1, mask.width * PausedPicture::captionScale);
    EXPECT_EQ(maxY - minY + 1, mask.height * PausedPicture::captionScale);
    EXPECT_NEAR((minX + maxX) / 2, 160, 2);
    EXPECT_NEAR((minY + maxY) / 2, 200, 2);

    paused.hide(picture);
    EXPECT_FALSE(paused.isShown());
    EXPECT_EQ(picture.storage, before);
    // A second hide changes nothing.
    picture.storage[0] = 77;
    paused.hide(picture);
    EXPECT_EQ(picture.storage[0], 77);
}

TEST(PausedPicture, TheLineUnderTheCaptionIsLetteredAtTheGamesOwnSize)
{
    const Palette grey;
    Picture picture(320, 400, 10);
    const std::vector<std::uint8_t> before = picture.storage;
    PausedPicture paused;
    paused.show(picture, grey, "PAUS/PAUSED", "VALFRI TANGENT/ANY KEY");
    const LetterMask caption = letterMask("PAUS/PAUSED");
    const LetterMask line = letterMask("VALFRI TANGENT/ANY KEY");
    const int captionBottom =
        (400 - caption.height * PausedPicture::captionScale) / 2 + (caption.height + 1) * PausedPicture::captionScale;
    const std::uint8_t lightest = PausedPicture::lightestIndex(grey);
    int minX = 320, maxX = -1, minY = 400, maxY = -1;
    for (int y = captionBottom; y < 400; ++y)
        for (int x = 0; x < 320; ++x)
            if (picture.storage[static_cast<std::size_t>(y * 320 + x)] == lightest) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "no line under the caption";
    // One picture pixel a letter pixel, centred, clear of the caption.
    EXPECT_EQ(maxX - minX + 1, line.width);
    EXPECT_EQ(maxY - minY + 1, line.height);
    EXPECT_NEAR((minX + maxX) / 2, 160, 1);
    EXPECT_GE(minY, captionBottom + PausedPicture::hintGap);
    paused.hide(picture);
    EXPECT_EQ(picture.storage, before);
}

TEST(PausedPicture, ShowingTwiceKeepsTheGamesPixelsNotTheDimmedOnes)
{
    const Palette grey;
    Picture picture(16, 16, 3);
    const std::vector<std::uint8_t> before = picture.storage;
    PausedPicture paused;
    paused.show(picture, grey, "P");
    paused.show(picture, grey, "P");
    paused.hide(picture);
    EXPECT_EQ(picture.storage, before);
}

TEST(PausedPicture, APictureWithoutPixelsIsLeftAlone)
{
    Picture empty(0, 0, 0);
    empty.pixels = nullptr;
    PausedPicture paused;
    paused.show(empty, Palette{}, "PAUS");
    EXPECT_FALSE(paused.isShown());
    paused.hide(empty);
}

} // namespace
} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
// The unpacker, the box scan and the transparent blit work several pixels a
// step; each is checked here against the plain pixel-by-pixel rule on many
// random inputs, sized so that every word and tail boundary is crossed.

#include "core/graphics/Frame.h"
#include "core/graphics/RleUnpacker.h"
#include "core/graphics/Screen.h"
#include "core/graphics/testing/PlainRleDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace vk {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Random tokens: literals, runs of every length class, zero-length runs.
Bytes randomTokens(std::mt19937& random, std::size_t tokens, std::uint8_t escape)
{
    // Index 0 holds the escape byte itself, as the stream's header; the tokens begin at index 1.
    Bytes source{escape};
    for (std::size_t t = 0; t < tokens; ++t) {
        const auto kind = random() % 4;
        if (kind < 2) {
            auto literal = static_cast<std::uint8_t>(random());
            // A literal equal to the escape would be read as the start of a run and swallow the
            // two bytes after it. The next value up is used instead, and the cast wraps 255 + 1 to
            // 0, so the result still differs from the escape.
            if (literal == escape)
                literal = static_cast<std::uint8_t>(escape + 1);
            source.push_back(literal);
            continue;
        }
        // Half of the runs are 0 to 16 pixels long and the other half 0 to 255, so that short and
        // empty runs turn up often instead of once in a while.
        const auto length = static_cast<std::uint8_t>(kind == 2 ? random() % 17 : random() % 256);
        // A run is three bytes: escape, value, length. The value is left unrestricted, so it may
        // equal the escape and must still be taken as a plain value.
        source.insert(source.end(), {escape, static_cast<std::uint8_t>(random()), length});
    }
    return source;
}

TEST(PlainLoop, UnpackIntoAgreesWithTheTokenRules)
{
    // The fixed seed makes the whole sequence repeatable, so the round number in a failure message
    // is enough to find the input again.
    std::mt19937 random(447);
    for (int round = 0; round < 400; ++round) {
        const auto escape = static_cast<std::uint8_t>(random());
        const Bytes full = randomTokens(random, 1 + random() % 300, escape);
        // Pixel counts that end inside, exactly at and beyond the tokens.
        const auto count = static_cast<std::int32_t>(random() % 4000);
        // Sometimes a source cut short, copied to its own block so that the
        // sanitizers see a read past it.
        const std::size_t kept = round % 3 == 0 ? random() % (full.size() + 1) : full.size();
        const Bytes source(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(kept));
        // The block holds exactly the kept bytes, but at least one, because a cut can leave none.
        // In that case unpackInto gets null and a size of 0 below.
        const auto heap = std::make_unique<std::uint8_t[]>(std::max<std::size_t>(kept, 1));
        std::copy(source.begin(), source.end(), heap.get());
        auto target = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(std::max(count, 1)));
        // make_unique fills the block with zeros, so a pixel that unpackInto forgot to write could
        // pass for a decoded 0. The 0xAA background makes such a pixel stand out wherever
        // something else is expected.
        std::fill_n(target.get(), std::max(count, 1), std::uint8_t{0xAA});

        const testing::PlainRleResult expected = testing::plainRleDecode(source.data(), source.size(), count);
        const RleUnpacker::Result got = RleUnpacker::unpackInto(kept > 0 ? heap.get() : nullptr,
                                                                static_cast<std::uint32_t>(kept), target.get(), count);
        ASSERT_EQ(got.consumed, expected.consumed) << "round " << round;
        // All count pixels are compared, including those after the last token, so both decoders
        // must also agree on what the unfilled rest holds.
        ASSERT_EQ(Bytes(target.get(), target.get() + count), expected.pixels) << "round " << round;
        // For a truncated source only the marker and the pixels are compared here; runCut is
        // checked when decoding ended without that marker.
        if (got.consumed != RleUnpacker::truncated) {
            ASSERT_EQ(got.runCut, expected.runCut) << "round " << round;
        }
    }
}

// A frame of random pixels, a share of them transparent, in random
// rectangles of transparency so that whole words and rows are empty too.
Bytes randomPicture(std::mt19937& random, int w, int h)
{
    Bytes pixels(static_cast<std::size_t>(w * h));
    // The share counts quarters: a draw of 0 to 3 below it makes the pixel transparent. With 1
    // that is one pixel in four, and with 4 every draw is below it, so the whole picture is
    // transparent. Visible values stay within 0 to 235 and cannot hit the transparent index by
    // chance.
    const auto share = random() % 5; // 0: opaque ... 4: nearly empty
    for (auto& p : pixels)
        p = random() % 4 < share ? transparentIndex : static_cast<std::uint8_t>(random() % 236);
    // In half of the pictures everything right of and below a random corner is cleared. With w =
    // 10, h = 4 and the corner at (0, 2), the last two rows are empty; a corner at (0, 0) clears
    // the picture.
    if (random() % 2 == 0) {
        const int x0 = static_cast<int>(random() % static_cast<unsigned>(w));
        const int y0 = static_cast<int>(random() % static_cast<unsigned>(h));
        for (int y = y0; y < h; ++y)
            for (int x = x0; x < w; ++x)
                pixels[static_cast<std::size_t>(y * w + x)] = transparentIndex;
    }
    return pixels;
}

TEST(PlainLoop, BoxIsWhatFourScansFind)
{
    std::mt19937 random(4471);
    for (int round = 0; round < 600; ++round) {
        // Widths of 1 to 41 cover rows shorter than a word as well as several words with a tail.
        const int w = 1 + static_cast<int>(random() % 41);
        const int h = 1 + static_cast<int>(random() % 9);
        const Bytes pixels = randomPicture(random, w, h);
        const auto visible = [&](int c, int r) {
            return pixels[static_cast<std::size_t>(r * w + c)] != transparentIndex;
        };
        // These start values mean "nothing found" and also end the scans: each outer loop stops
        // once its edge has moved off its start value. A frame without a visible pixel keeps them,
        // so a 41 x 9 one must report the box 41, 9, -1, -1.
        int left = w, top = h, right = -1, bottom = -1;
        for (int c = 0; c < w && left == w; ++c)
            for (int r = 0; r < h; ++r)
                if (visible(c, r))
                    left = c;
        for (int r = 0; r < h && top == h; ++r)
            for (int c = 0; c < w; ++c)
                if (visible(c, r))
                    top = r;
        // This scan runs inwards from the last column, so the first column with a visible pixel is
        // the right edge, counted as part of the box.
        for (int c = w - 1; c >= 0 && right < 0; --c)
            for (int r = 0; r < h; ++r)
                if (visible(c, r))
                    right = c;
        for (int r = h - 1; r >= 0 && bottom < 0; --r)
            for (int c = 0; c < w; ++c)
                if (visible(c, r))
                    bottom = r;
        const bool anyTransparent = std::count(pixels.begin(), pixels.end(), transparentIndex) > 0;
        if (!anyTransparent) {
            left = top = 0;
            right = w - 1;
            bottom = h - 1;
        }

        Frame frame;
        frame.assignPixels(w, h, pixels.data());
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << w << " x " << h);
        // The box is stored as floats; whole numbers this small are exact in a float, so comparing
        // for equality is sound.
        EXPECT_EQ(frame.boxLeft, static_cast<float>(left));
        EXPECT_EQ(frame.boxTop, static_cast<float>(top));
        EXPECT_EQ(frame.boxRight, static_cast<float>(right));
        EXPECT_EQ(frame.boxBottom, static_cast<float>(bottom));
        EXPECT_EQ(frame.allTransparent, right < 0);
        // The box includes its last column and row, while PixelRect ends one past them. Columns 3
        // to 7 and rows 1 to 2 give {3, 1, 8, 3}. With nothing visible the area must equal a
        // default PixelRect, not one built from the start values.
        const PixelRect shown = right < 0 ? PixelRect{} : PixelRect{left, top, right + 1, bottom + 1};
        EXPECT_EQ(frame.visibleArea, shown);
    }
}

TEST(PlainLoop, TransparentBlitAgreesWithThePixelRule)
{
    std::mt19937 random(44747);
    Screen screen;
    Bytes expected(static_cast<std::size_t>(screen.pixelCount));
    for (int round = 0; round < 300; ++round) {
        // Screen and model get the same fresh background each round, so nothing drawn earlier can
        // hide a difference.
        for (std::size_t i = 0; i < expected.size(); ++i)
            expected[i] = screen.pixels[i] = static_cast<std::uint8_t>(random() % 236);
        const int w = 1 + static_cast<int>(random() % 70);
        const int h = 1 + static_cast<int>(random() % 40);
        const Bytes pixels = randomPicture(random, w, h);
        Frame frame;
        frame.assignPixels(w, h, pixels.data());
        // Positions run from -60 to 339 across and -60 to 419 down, so frames overhang each side
        // of the screen and some miss it entirely.
        const int x = static_cast<int>(random() % 400) - 60;
        const int y = static_cast<int>(random() % 480) - 60;
        screen.blit(frame, x, y);
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                const std::uint8_t p = pixels[static_cast<std::size_t>(r * w + c)];
                // Columns must be tested on their own before the index is formed: x + c = -1 in
                // row 5 would otherwise name the last pixel of row 4.
                if (x + c >= 0 && x + c < screen.width && y + r >= 0 && y + r < screen.height && p != transparentIndex)
                    expected[static_cast<std::size_t>((y + r) * screen.width + x + c)] = p;
            }
        }
        // The whole screen is compared, which also catches pixels written outside the frame's
        // rectangle.
        ASSERT_EQ(Bytes(screen.pixels, screen.pixels + screen.pixelCount), expected)
            << "round " << round << ": " << w << " x " << h << " at " << x << ", " << y;
    }
}

// The clipped blit that redraws parts of a picture: rows of every width,
// at every offset from a step, with the overlapping last step.
TEST(PlainLoop, ClippedBlitAgreesWithThePixelRule)
{
    std::mt19937 random(2612);
    Screen screen;
    Bytes expected(static_cast<std::size_t>(screen.pixelCount));
    for (int round = 0; round < 400; ++round) {
        for (std::size_t i = 0; i < expected.size(); ++i)
            expected[i] = screen.pixels[i] = static_cast<std::uint8_t>(random() % 236);
        const int w = 1 + static_cast<int>(random() % 70);
        const int h = 1 + static_cast<int>(random() % 40);
        const Bytes pixels = randomPicture(random, w, h);
        Frame frame;
        frame.assignPixels(w, h, pixels.data());
        const int x = static_cast<int>(random() % 400) - 60;
        const int y = static_cast<int>(random() % 480) - 60;
        // The clip is in screen coordinates and starts from 10 pixels before the frame's origin to
        // well inside or past the frame.
        const int left = x + static_cast<int>(random() % 80) - 10;
        const int top = y + static_cast<int>(random() % 50) - 10;
        // Width and height may be 0, and such a clip must draw nothing.
        const PixelRect clip{left, top, left + static_cast<int>(random() % 80), top + static_cast<int>(random() % 50)};
        screen.drawClipped(frame, x, y, clip);
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                const std::uint8_t p = pixels[static_cast<std::size_t>(r * w + c)];
                const int px = x + c;
                const int py = y + r;
                // A pixel is drawn only where frame, clip and screen overlap. The loops keep to
                // the frame; the max and min cut the clip to the screen, and its right and bottom
                // edges are exclusive.
                if (px >= std::max(0, clip.left) && px < std::min(screen.width, clip.right) &&
                    py >= std::max(0, clip.top) && py < std::min(screen.height, clip.bottom) && p != transparentIndex)
                    expected[static_cast<std::size_t>(py * screen.width + px)] = p;
            }
        }
        ASSERT_EQ(Bytes(screen.pixels, screen.pixels + screen.pixelCount), expected)
            << "round " << round << ": " << w << " x " << h << " at " << x << ", " << y << " within " << clip.left
            << ", " << clip.top << " to " << clip.right << ", " << clip.bottom;
    }
}

TEST(PlainLoop, AFrameKnowsWhetherItShowsAnything)
{
    struct Case {
        const char* what;
        Bytes pixels;
        bool allTransparent;
    };
    const Case cases[] = {
        {"only 236", Bytes(40, transparentIndex), true},
        {"one visible pixel in the last column",
         [] {
             Bytes b(40, transparentIndex);
             // Index 39 is column 7 of row 4, the very last pixel of the 8 x 5 frame, so a search
             // that gives up early would miss it.
             b[39] = 5;
             return b;
         }(),
         false},
        {"opaque", Bytes(40, 0), false},
    };
    for (const Case& c : cases) {
        Frame frame;
        frame.assignPixels(8, 5, c.pixels.data());
        EXPECT_EQ(frame.allTransparent, c.allTransparent) << c.what;
        // Pixels written in place count once the box is recomputed.
        std::fill_n(frame.pixels, 40, std::uint8_t{9});
        // Writing to pixels directly bypasses assignPixels, so the flag still describes the old
        // picture. It has to be brought up to date by hand before computeBox runs.
        frame.hasTransparent = false;
        frame.computeBox();
        EXPECT_FALSE(frame.allTransparent) << c.what;
    }
}

} // namespace
} // namespace vk

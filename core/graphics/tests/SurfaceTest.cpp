// SPDX-License-Identifier: GPL-3.0-or-later
// Surface::blit: clipping to the surface and the transparent index.

#include "core/graphics/Frame.h"
#include "core/graphics/Screen.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace vk {
namespace {

constexpr int W = Screen::screenWidth;
constexpr int H = Screen::screenHeight;

// A frame whose pixel (c, r) is distinct enough to tell which one landed
// where: 1 + (r * w + c) % 235, never 0 or 236.
std::unique_ptr<Frame> patterned(int w, int h)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h));
    // Values repeat after 235 pixels: in a frame 32 wide, column 11 of row 7 holds 1 again, like
    // the first pixel. Neighbours in a row always differ, so a shift by one column shows.
    for (int i = 0; i < w * h; ++i)
        pixels[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(1 + i % 235);
    auto frame = std::make_unique<Frame>();
    frame->assignPixels(w, h, pixels.data());
    return frame;
}

// There is no range check; the caller must keep x and y inside the surface. Rows follow each other
// without padding.
std::uint8_t at(const Surface& s, int x, int y) { return s.pixels[y * s.width + x]; }

struct ClipCase {
    const char* what;
    int w, h, x, y;
};

// GoogleTest finds this function through the namespace of ClipCase, so the two must stay together;
// otherwise a failing parameter is printed as raw bytes.
void PrintTo(const ClipCase& c, std::ostream* out)
{
    *out << c.what << " (" << c.w << " x " << c.h << " at " << c.x << ", " << c.y << ")";
}

class SurfaceBlit : public testing::TestWithParam<ClipCase> {};

// Every frame pixel whose target lies inside the surface is written there,
// and nothing else changes.
TEST_P(SurfaceBlit, WritesExactlyTheVisiblePixels)
{
    const ClipCase& c = GetParam();
    Screen screen;
    // The pattern never contains 0, so on this background any drawn pixel can be told from an
    // untouched one.
    std::fill(screen.pixels, screen.pixels + screen.pixelCount, std::uint8_t{0});
    const auto owned = patterned(c.w, c.h);
    const Frame& frame = *owned;
    screen.blit(frame, c.x, c.y);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // The loop goes over the screen and maps each pixel back to the frame, so stray writes
            // are noticed too. With the frame at -10, screen column 0 is frame column 10.
            const int col = x - c.x;
            const int row = y - c.y;
            const bool covered = col >= 0 && col < c.w && row >= 0 && row < c.h;
            const std::uint8_t expected = covered ? frame.pixels[row * c.w + col] : 0;
            ASSERT_EQ(at(screen, x, y), expected) << c.what << " at " << x << ", " << y;
        }
    }
}

// The positions sit on the clipping limits. At 305 a 16-wide frame loses just its last column,
// while 320 and -32 lie one step past the last positions that show anything. The 400 x 500 frame
// overhangs all four sides and covers the whole screen.
INSTANTIATE_TEST_SUITE_P(
    Clipping, SurfaceBlit,
    testing::Values(ClipCase{"inside", 32, 32, 100, 50}, ClipCase{"top-left overhang", 32, 32, -10, -10},
                    ClipCase{"bottom-right overhang", 32, 32, 310, 390},
                    ClipCase{"digit at the right edge", 16, 18, 305, 0},
                    ClipCase{"just past the right", 32, 32, 320, 0}, ClipCase{"ends at the left edge", 32, 32, -32, 0},
                    ClipCase{"just below", 32, 32, 0, 400}, ClipCase{"ends at the top edge", 32, 32, 0, -32},
                    ClipCase{"full screen", 320, 400, 0, 0}, ClipCase{"larger than the surface", 400, 500, -40, -50},
                    ClipCase{"empty frame", 0, 5, 10, 10}),
    testsupport::NameByWhat());

TEST(Surface, TopLeftOverhangDrawsTheLowerRightCorner)
{
    Screen screen;
    const auto owned = patterned(32, 32);
    const Frame& frame = *owned;
    screen.blit(frame, -10, -10);
    EXPECT_EQ(at(screen, 0, 0), frame.pixels[10 * 32 + 10]);
    // Of 32 columns and rows 22 remain, so the frame's last pixel, (31, 31), lands on (21, 21).
    EXPECT_EQ(at(screen, 21, 21), frame.pixels[31 * 32 + 31]);
}

TEST(Surface, TransparentPixelsKeepWhatIsBelow)
{
    Screen screen;
    std::fill(screen.pixels, screen.pixels + screen.pixelCount, std::uint8_t{42});
    // Row by row: 236, 7 above 8, 236, which leaves one transparent pixel in each row, at opposite
    // ends.
    const std::vector<std::uint8_t> pixels = {236, 7, 8, 236};
    Frame frame;
    frame.assignPixels(2, 2, pixels.data());
    ASSERT_TRUE(frame.hasTransparent);
    screen.blit(frame, 5, 5);
    EXPECT_EQ(at(screen, 5, 5), 42);
    EXPECT_EQ(at(screen, 6, 5), 7);
    EXPECT_EQ(at(screen, 5, 6), 8);
    EXPECT_EQ(at(screen, 6, 6), 42);
}

TEST(Surface, OpaqueFrameOverwritesItsRectangle)
{
    // A frame flagged opaque is copied whole; the flag decides the path.
    Screen screen;
    std::fill(screen.pixels, screen.pixels + screen.pixelCount, std::uint8_t{42});
    Frame frame;
    const std::vector<std::uint8_t> pixels(16 * 16, 9);
    frame.assignPixels(16, 16, pixels.data());
    screen.blit(frame, 300, 390);
    // All 16 columns fit, from 300 to 315, but only rows 390 to 399 do, which makes 10 of the 16
    // rows.
    EXPECT_EQ(std::count(screen.pixels, screen.pixels + screen.pixelCount, 9), 16 * 10);
}

// Rows of every width up to past the longest copied in steps, from every
// start within a step: each pixel of the clip gets the frame's, and the
// pixels beside the row keep theirs.
TEST(Surface, ClippedRowsOfOpaqueAndTransparentFramesOfEveryWidth)
{
    const auto opaque = patterned(80, 3);
    auto holed = patterned(80, 3);
    // Since 80 is not a multiple of 3, the holes move one column to the right with each row: they
    // start at column 0, 1 and 2. Every column is thus transparent in exactly one of the three
    // rows.
    for (int i = 0; i < 80 * 3; i += 3)
        holed->pixels[i] = transparentIndex;
    // The holes were written after assignPixels had looked at the pixels, so the flag must be set
    // by hand.
    holed->hasTransparent = true;
    for (const Frame* frame : {opaque.get(), holed.get()}) {
        // The widest clip from the last start ends at 10 + 7 + 72 = 89, still inside the frame,
        // which ends at 90. The clip alone therefore limits these rows.
        for (int width = 1; width <= 72; ++width) {
            for (int start = 0; start < 8; ++start) {
                Screen screen;
                std::fill(screen.pixels, screen.pixels + screen.pixelCount, std::uint8_t{42});
                const PixelRect clip{10 + start, 20, 10 + start + width, 23};
                screen.drawClipped(*frame, 10, 20, clip);
                // One row above and one below the clip are checked as well, and ten columns on
                // either side of the frame.
                for (int y = 19; y < 24; ++y) {
                    for (int x = 0; x < 100; ++x) {
                        const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                        const std::uint8_t source = inside ? frame->pixels[(y - 20) * 80 + (x - 10)] : 0;
                        const std::uint8_t expected = inside && source != transparentIndex ? source : 42;
                        ASSERT_EQ(at(screen, x, y), expected)
                            << (frame == opaque.get() ? "opaque" : "transparent") << ", width " << width << " from "
                            << start << ", at " << x << ", " << y;
                    }
                }
            }
        }
    }
}

TEST(Surface, EmptySurfaceTakesNothing)
{
    Surface empty;
    const auto owned = patterned(32, 32);
    const Frame& frame = *owned;
    for (const auto& [x, y] : {std::pair{0, 0}, {-10, -10}, {5, 5}})
        empty.blit(frame, x, y); // must neither write nor crash
    EXPECT_EQ(empty.pixels, nullptr);
}

TEST(Surface, ExtremePositionsDrawNothing)
{
    Screen screen;
    std::fill(screen.pixels, screen.pixels + screen.pixelCount, std::uint8_t{0});
    const auto owned = patterned(32, 32);
    const Frame& frame = *owned;
    // Adding the frame's 32 pixels to INT32_MAX does not fit in 32 bits, so clipping must not
    // depend on that sum being formed in an int.
    for (const auto& [x, y] : {std::pair{INT32_MAX, 0}, {INT32_MIN, 0}, {0, INT32_MAX}, {0, INT32_MIN}})
        screen.blit(frame, x, y);
    EXPECT_EQ(std::count(screen.pixels, screen.pixels + screen.pixelCount, 0), W * H);
}

TEST(Screen, PresentsItsOwnRampUntilToldOtherwise)
{
    Screen screen;
    EXPECT_EQ(screen.width, 320);
    EXPECT_EQ(screen.height, 400);
    EXPECT_FALSE(screen.ownsPixels);
    EXPECT_EQ(screen.paletteToPresent().entries()[0].red, 255);
    Palette chosen;
    chosen.fillGradient(0, 236, 0, 0, 0, 0, 0, 0);
    screen.setPalette(&chosen);
    // The addresses are compared: the screen presents the caller's palette itself, not a copy, so
    // the palette must live as long as it is set.
    EXPECT_EQ(&screen.paletteToPresent(), &chosen);
    // Null takes the chosen palette away again, and entry 0 is back to the red of 255 that the
    // screen's own ramp showed at the start.
    screen.setPalette(nullptr);
    EXPECT_EQ(screen.paletteToPresent().entries()[0].red, 255);
}

} // namespace
} // namespace vk

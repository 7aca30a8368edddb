// SPDX-License-Identifier: GPL-3.0-or-later
// vk-sheet OUT.png [RESOURCES_DIR]: the contact sheet. It reads the packed
// images and palette bitmaps as the game does (default: resources/), draws
// the title, between-levels, play and game-over screens the way the game
// composes them, then every frame of every container through its palette,
// labelled, on one picture.

#include "core/graphics/ImageSet.h"
#include "core/graphics/Palette.h"
#include "core/graphics/Screen.h"
#include "core/seams/ResourceIds.h"

#include "tools/art/Font.h"
#include "tools/art/Png.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace vk::art;

namespace {

// Loads the packed image sets and three palettes, composes four sample screens, and lays them out
// above one row of frames for each container. Scenes are drawn as palette indices into a
// `vk::Screen`; the paint functions then look the indices up in a palette and write true colours
// into one `RgbImage`. `load` has to run first, because the scenes dereference the set pointers
// directly. The row layout is worked out twice, once to size the picture and once to paint it, and
// the two passes must agree.
struct Assets {
    std::map<int, std::unique_ptr<vk::ImageSet>> sets;
    vk::Palette play, title, level;
};

// The order of this list is also the order of the rows on the sheet.
const auto& containerIds = vk::resource::packedImages;

// Gives the bitmap id of the palette for a container. Only the title and between-levels screens
// have their own; every other id falls back to the play palette.
int paletteOf(int id)
{
    namespace r = vk::resource;
    return id == r::titleScreen ? r::titleColours : id == r::levelScreen ? r::levelColours : r::playColours;
}

// Fills `a` or throws at the first container or palette that can't be read.
void load(Assets& a, const std::string& dir)
{
    for (int id : containerIds) {
        auto set = std::make_unique<vk::ImageSet>();
        if (!set->load(dir + "/images/" + std::to_string(id) + ".qmx"))
            throw std::runtime_error("cannot read container " + std::to_string(id));
        a.sets[id] = std::move(set);
    }
    if (!a.play.loadFromBitmap(dir + "/bitmaps/139.bmp") || !a.title.loadFromBitmap(dir + "/bitmaps/140.bmp") ||
        !a.level.loadFromBitmap(dir + "/bitmaps/141.bmp"))
        throw std::runtime_error("cannot read the palette bitmaps");
}

// Takes an id as returned by `paletteOf`, with the same fallback to the play palette.
const vk::Palette& palette(const Assets& a, int bitmap)
{
    return bitmap == vk::resource::titleColours ? a.title : bitmap == vk::resource::levelColours ? a.level : a.play;
}

Rgb colour(const vk::Palette& p, std::uint8_t index)
{
    const vk::PaletteEntry& e = p.entries()[index];
    return {e.red, e.green, e.blue};
}

// An object drawn around its hot spot, as the game's sprites are.
void drawAt(vk::Surface& screen, vk::ImageSet& set, int frame, int x, int y)
{
    // (x, y) is where the hot spot lands, not the corner: a hot spot of (16, 16) drawn at (208,
    // 112) puts the frame's top left at (192, 96).
    const vk::Frame* f = set.frameAt(frame);
    set.draw(screen, x - static_cast<int>(f->hotSpotX), y - static_cast<int>(f->hotSpotY));
}

// Draws `value` right-aligned, so that it grows to the left from x. The value must not be
// negative, since each character is turned into a frame number by subtracting '0'.
void drawNumber(vk::Surface& screen, vk::ImageSet& digits, int value, int x, int y, int spacing)
{
    const std::string text = std::to_string(value);
    // The width of frame 0 serves for all digits, which keeps the columns even.
    const int step = digits.frameAt(0)->width + spacing;
    int left = x - step * static_cast<int>(text.size());
    for (char ch : text) {
        digits.drawFrame(screen, left, y, ch - '0');
        left += step;
    }
}

void titleScene(vk::Surface& screen, Assets& a, int markerY)
{
    vk::ImageSet& t = *a.sets[vk::resource::titleScreen];
    t.drawFrame(screen, 0, 0, 0);
    drawAt(screen, t, 1, 90, 386);
    // Frame 2 is the pointing hand; x 120 places it over the strong character.
    drawAt(screen, t, 2, 120, markerY);
}

void levelScene(vk::Surface& screen, Assets& a, int levelShown)
{
    vk::ImageSet& l = *a.sets[vk::resource::levelScreen];
    l.drawFrame(screen, 0, 0, 0);
    // Cycles through frames 2 to 7: level 1 shows frame 3, level 5 frame 7 and level 6 frame 2.
    l.drawFrame(screen, 0, 60, levelShown % 6 + 2);
    drawAt(screen, l, 1, 155, 8);
}

// Draws from back to front, as later images cover earlier ones; changing the order changes what is
// hidden.
void playScene(vk::Surface& screen, Assets& a, bool over)
{
    vk::ImageSet& play = *a.sets[vk::resource::playScreen];
    play.drawFrame(screen, 0, 0, 0);
    play.drawFrame(screen, 220, 344, 1);
    // The board at depth 200: a few boxes, one cracked.
    const int board[10][10] = {{0, 0, 1, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 0, 0, 2, 0, 0, 1, 0, 0},
                               {0, 0, 0, 1, 0, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0},
                               {0, 0, 1, 0, 0, 0, 0, 1, 0, 1}, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0},
                               {0, 1, 0, 0, 0, 0, 2, 0, 1, 0}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
                               {1, 0, 0, 0, 0, 1, 0, 1, 0, 0}, {0, 0, 1, 0, 0, 0, 0, 0, 0, 1}};
    vk::ImageSet& tiles = *a.sets[vk::resource::tiles];
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            tiles.drawFrame(screen, 32 * c, 32 * r, board[r][c]);
    // Depth order: remnant and ghost 100, digit and cherry 98, player 96.
    drawAt(screen, tiles, 3, 32 * 6 + 16, 32 * 3 + 16);
    // Adding 16 to a multiple of 32 gives the middle of a board cell, here column 8, row 5.
    drawAt(screen, *a.sets[vk::resource::ghost], 2, 32 * 8 + 16, 32 * 5 + 16);
    drawAt(screen, *a.sets[vk::resource::ghost], 5, 32 * 2 + 16, 32 * 8 + 16);
    // Shares its cell with the remnant drawn above, and comes later so that it lies on top.
    drawAt(screen, *a.sets[vk::resource::digit], 1, 32 * 6 + 16, 32 * 3 + 16);
    drawAt(screen, *a.sets[vk::resource::cherry], 0, 32 * 4 + 16, 32 * 7 + 16);
    drawAt(screen, *a.sets[vk::resource::strongCharacter], 4, 32 * 4 + 16 - 9, 32 * 3 + 16);
    // The digit panel with three digits found, then the score and tries.
    vk::ImageSet& panel = *a.sets[vk::resource::digitPanel];
    const int xs[] = {108, 123, 142, 167, 182, 201};
    for (int k = 0; k < 6; ++k) {
        const bool third = k % 3 == 2;
        // The third place of each half uses its own pair of frames, and the right half takes the
        // second of a pair. Over the six places the frames are 0, 0, 2, 1, 1, 3.
        drawAt(screen, panel, (third ? 2 : 0) + (k < 3 ? 0 : 1), xs[k], 379);
    }
    drawNumber(screen, *a.sets[vk::resource::numberDigits], 1285, 210, 331, 1);
    // With a single digit the spacing only shifts the start: 295 - (width - 10), so a digit 16
    // wide begins at x 289, where the panel has its slot.
    drawNumber(screen, *a.sets[vk::resource::numberDigits], 2, 295, 363, -10);
    if (over)
        play.drawFrame(screen, 68, 132, 3);
}

// The 1 given to `plain` only marks the pixels that belong to letters. It is never looked up in a
// palette; `ink` supplies the colour.
void paintLabel(RgbImage& out, const std::string& text, int x, int y, Rgb ink)
{
    const Canvas t = renderText(text, plain(1));
    for (int j = 0; j < t.height(); ++j)
        for (int i = 0; i < t.width(); ++i)
            if (t.at(i, j) != clear)
                out.set(x + i, y + j, ink);
}

void paintScreen(RgbImage& out, const vk::Screen& s, const vk::Palette& p, int x, int y)
{
    for (int j = 0; j < s.height; ++j)
        for (int i = 0; i < s.width; ++i)
            out.set(x + i, y + j, colour(p, s.pixels[j * s.width + i]));
}

// A frame on a checkerboard, so that transparent pixels show as such.
void paintFrame(RgbImage& out, const vk::Frame& f, const vk::Palette& p, int x, int y, int scale)
{
    for (int j = 0; j < f.height * scale; ++j)
        for (int i = 0; i < f.width * scale; ++i) {
            // Integer division repeats each source pixel: at scale 3, output columns 0 to 2 all
            // read column 0.
            const std::uint8_t v = f.pixels[(j / scale) * f.width + i / scale];
            // Counted in output pixels, so the squares stay 4 x 4 at every scale.
            const bool dark = ((i / 4) + (j / 4)) % 2 == 0;
            out.set(x + i, y + j, v == 236 ? (dark ? Rgb{70, 70, 78} : Rgb{96, 96, 104}) : colour(p, v));
        }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: vk-sheet OUT.png [RESOURCES_DIR]\n");
        return 2;
    }
    try {
        Assets a;
        load(a, argc == 3 ? argv[2] : "resources");
        const Rgb paper{40, 40, 48};
        const Rgb ink{230, 230, 220};
        const int margin = 16;
        // Screens: four across; then one row per container.
        std::vector<int> rowHeights;
        // Starts from the width of the four screens, 16 + 4 * 336 = 1360, and grows if a row of
        // frames needs more.
        int width = margin + 4 * (320 + margin);
        int height = margin + 12 + 400 + margin;
        for (int id : containerIds) {
            vk::ImageSet& set = *a.sets[id];
            int rowW = margin;
            int rowH = 0;
            for (int k = 0; k < set.frameCount(); ++k) {
                const vk::Frame& f = *set.frameAt(k);
                // Small frames are enlarged three times. The painting loop below repeats this
                // test, and both must change together or frames will run past the space measured
                // here.
                const int scale = f.width <= 64 && f.height <= 66 ? 3 : 1;
                rowW += f.width * scale + margin;
                rowH = std::max(rowH, f.height * scale);
            }
            width = std::max(width, rowW);
            rowHeights.push_back(rowH);
            // A row takes 12 pixels for its heading, its tallest frame, 12 for the frame numbers
            // and a margin.
            height += 12 + rowH + 12 + margin;
        }
        RgbImage out(width, height, paper);

        // One screen is reused for all four scenes, so each is painted onto the sheet before the
        // next is drawn over it.
        vk::Screen screen;
        const char* names[] = {"TITEL/TITLE", "MELLAN NIVÅER/BETWEEN LEVELS", "SPEL/PLAY", "SPELET SLUT/GAME OVER"};
        for (int k = 0; k < 4; ++k) {
            const int x = margin + k * (320 + margin);
            if (k == 0)
                titleScene(screen, a, 121);
            else if (k == 1)
                levelScene(screen, a, 1);
            else
                playScene(screen, a, k == 3);
            paintLabel(out, names[k], x, margin, ink);
            paintScreen(out, screen, k == 0 ? a.title : k == 1 ? a.level : a.play, x, margin + 12);
        }

        // Equals the starting value of `height`, 16 + 12 + 400 + 16 = 444, so the rows begin just
        // below the screens.
        int y = margin + 12 + 400 + margin;
        for (std::size_t n = 0; n < std::size(containerIds); ++n) {
            const int id = containerIds[n];
            vk::ImageSet& set = *a.sets[id];
            const vk::Palette& p = palette(a, paletteOf(id));
            paintLabel(out, std::to_string(id) + " - PALETT/PALETTE " + std::to_string(paletteOf(id)), margin, y, ink);
            int x = margin;
            for (int k = 0; k < set.frameCount(); ++k) {
                const vk::Frame& f = *set.frameAt(k);
                const int scale = f.width <= 64 && f.height <= 66 ? 3 : 1;
                paintFrame(out, f, p, x, y + 12, scale);
                paintLabel(out, std::to_string(k), x, y + 12 + f.height * scale + 3, Rgb{160, 160, 170});
                x += f.width * scale + margin;
            }
            // `rowHeights` was filled in the order of `containerIds`, so n finds the height of
            // this row; the sum matches the one added to `height`.
            y += 12 + rowHeights[n] + 12 + margin;
        }
        // The output file is first opened here, so an error in loading or drawing leaves an
        // existing sheet untouched.
        writeRgbPng(argv[1], out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vk-sheet: %s\n", e.what());
        return 1;
    }
    return 0;
}

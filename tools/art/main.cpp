// SPDX-License-Identifier: GPL-3.0-or-later
// vk-art ASSETS_DIR: draws every frame of the game's packed image
// containers as indexed PNGs (ASSETS_DIR/images/<id>/frame-NNN.png) and
// writes the three palettes (ASSETS_DIR/palettes/<id>.txt). It is the source
// of the pictures: its output is committed under assets/, and a test keeps
// the two equal (assets/README.md).

#include "core/seams/ResourceIds.h"

#include "tools/art/Colours.h"
#include "tools/art/PaletteFile.h"
#include "tools/art/Pictures.h"
#include "tools/art/Png.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;
using namespace vk::art;

namespace {

// Builds the three colour tables, saves them as text, then draws eleven sets of frames and hands
// each to `writeSet` with the table it was drawn from. `writeSet` replaces the whole folder of a
// set, so frames left from an earlier, longer set don't survive, and neither does anything else
// kept there. An exception from any step ends the run, and what was written before it stays on
// disk.
void writeSet(const fs::path& assets, int id, const ColourTable& colours, const Frames& frames)
{
    const fs::path dir = assets / "images" / std::to_string(id);
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        char name[32];
        // The number is the frame's position in the set, padded so that names sort in frame order:
        // frame 7 becomes frame-007.png.
        std::snprintf(name, sizeof name, "frame-%03zu.png", i);
        writeIndexedPng((dir / name).string(), frames[i], colours.entries());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vk-art ASSETS_DIR\n");
        return 2;
    }
    try {
        const fs::path assets = argv[1];
        const ColourTable play = playColours();
        const ColourTable title = titleColours();
        const ColourTable level = levelColours();
        // Opening a file for writing doesn't create its folder, so this must come before the
        // palette files.
        fs::create_directories(assets / "palettes");
        const auto paletteFile = [&](int id) { return (assets / "palettes" / (std::to_string(id) + ".txt")).string(); };
        writePaletteFile(paletteFile(vk::resource::playColours), play);
        writePaletteFile(paletteFile(vk::resource::titleColours), title);
        writePaletteFile(paletteFile(vk::resource::levelColours), level);

        // The table appears twice in each call and must be the same one: the drawing function
        // stores indices into it, and `writeSet` saves its colours beside them. A different table
        // would leave the indices intact but show the wrong colours.
        writeSet(assets, vk::resource::numberDigits, play, numberDigits(play));
        writeSet(assets, vk::resource::digitPanel, play, panelDigits(play));
        writeSet(assets, vk::resource::strongCharacter, play, strongCharacter(play));
        writeSet(assets, vk::resource::quickCharacter, play, quickCharacter(play));
        writeSet(assets, vk::resource::ghost, play, ghost(play));
        writeSet(assets, vk::resource::tiles, play, boxTiles(play));
        writeSet(assets, vk::resource::digit, play, sparkle(play));
        writeSet(assets, vk::resource::cherry, play, cherries(play));
        writeSet(assets, vk::resource::playScreen, play, playScreen(play));
        writeSet(assets, vk::resource::titleScreen, title, titleScreen(title));
        writeSet(assets, vk::resource::levelScreen, level, levelScreen(level));
    } catch (const std::exception& e) {
        // Reached by file errors as well as by exceptions from drawing; the exit code 1 sets them
        // apart from wrong usage, which gives 2.
        std::fprintf(stderr, "vk-art: %s\n", e.what());
        return 1;
    }
    return 0;
}

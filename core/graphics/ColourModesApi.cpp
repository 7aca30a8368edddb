// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/ColourModesApi.h"

#include "core/graphics/ColourModes.h"

#include <cstddef>

namespace {

// Lets C callers use colour modes as plain numbers, each an index into vk::colourModes. An index
// is checked here before it is used, and one out of range gives null, or the game's own colours
// when converting.
bool valid(int mode) { return mode >= 0 && mode < static_cast<int>(vk::colourModes.size()); }

} // namespace

// The names and texts are views of string literals, so their data ends in
// a zero and lives for the whole run.
extern "C" {

int vk_colour_mode_count(void) { return static_cast<int>(vk::colourModes.size()); }

const char* vk_colour_mode_name(int mode)
{
    return valid(mode) ? vk::colourModeName(vk::colourModes[static_cast<std::size_t>(mode)]).data() : nullptr;
}

const char* vk_colour_mode_text(int mode)
{
    return valid(mode) ? vk::colourModeText(vk::colourModes[static_cast<std::size_t>(mode)]).data() : nullptr;
}

int vk_colour_mode_of_name(const char* name)
{
    if (name == nullptr)
        return -1;
    const auto mode = vk::colourModeFromName(name);
    // This is the enum's value, not an index. The two agree because colourModes lists the modes in
    // enum order, which must stay so.
    return mode ? static_cast<int>(*mode) : -1;
}

void vk_show_colours(int mode, const unsigned char* rgb, unsigned char* out, int count)
{
    if (rgb == nullptr || out == nullptr || count <= 0)
        return;
    const vk::ColourMode chosen = valid(mode) ? vk::colourModes[static_cast<std::size_t>(mode)] : vk::ColourMode::Game;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = 3 * static_cast<std::size_t>(i);
        // All three bytes are read before any is written, which is what lets out be the same
        // buffer as rgb.
        const vk::PaletteEntry shown = vk::showColour(chosen, {rgb[at], rgb[at + 1], rgb[at + 2], 0});
        out[at] = shown.red;
        out[at + 1] = shown.green;
        out[at + 2] = shown.blue;
    }
}

} // extern "C"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphics/Screen.h"

namespace vk {

Screen::Screen() : storage(std::make_unique<std::uint8_t[]>(std::size_t{screenWidth} * screenHeight))
{
    // The block belongs to the Screen, not to its Surface base, as the
    // window's bitmap does on other systems.
    pixels = storage.get();
    width = screenWidth;
    height = screenHeight;
    pixelCount = screenWidth * screenHeight;
    byteSize = pixelCount;
    ownsPixels = false;
}

Screen::~Screen() = default;

void Screen::setPalette(const Palette* palette)
{
    const Palette* chosen = palette != nullptr ? palette : &ownPalette;
    if (chosen != toPresent && recorder != nullptr)
        recorder->markAllChanged();
    toPresent = chosen;
}

} // namespace vk

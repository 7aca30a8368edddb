#pragma once
// The game's 320 x 400 picture together with the palette it is to be shown
// with. The desktop window presents a Screen; the headless runner writes one
// to a PNG file. The game world chooses the palette when a screen begins.

#include "graphics/Palette.h"
#include "graphics/Surface.h"

#include <cstdint>
#include <memory>

namespace vk {

class Screen : public Surface {
public:
    static constexpr std::int32_t screenWidth = 320;
    static constexpr std::int32_t screenHeight = 400;

    Screen();
    ~Screen() override;

    // The palette to present from now on; not owned, it must outlive its use
    // (until the next setPalette or the Screen's end).
    void setPalette(const Palette* palette);
    // What to present: the last palette set, at first the Screen's own grey ramp.
    const Palette& paletteToPresent() const { return *toPresent; }

private:
    std::unique_ptr<std::uint8_t[]> storage;
    Palette ownPalette;
    const Palette* toPresent = &ownPalette;
};

} // namespace vk

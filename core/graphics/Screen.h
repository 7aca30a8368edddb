// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's 320 x 400 picture together with the palette it is to be shown
// with. The desktop window presents a Screen; the headless runner writes one
// to a PNG file. The game world chooses the palette when a screen begins.
//
// A plain Screen draws every blit at once. A Screen that keeps track of
// what it draws (core/redraw/RecordedScreen.h) draws a picture between
// beginPicture() and endPicture() again only where it differs from the last
// one, and knows where its pixels changed; both give the same pixels.

#include "core/graphics/Palette.h"
#include "core/graphics/Surface.h"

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
    // (until the next setPalette or the Screen's end). Another palette than
    // the one before counts as a change of the whole picture.
    void setPalette(const Palette* palette);
    // What to present: the last palette set, at first the Screen's own grey ramp.
    const Palette& paletteToPresent() const { return *toPresent; }

    // The blits in between make one picture. Nested pairs count as one
    // picture.
    void beginPicture()
    {
        if (recorder != nullptr)
            recorder->begin();
    }
    void endPicture()
    {
        if (recorder != nullptr)
            recorder->end();
    }

    void pixelsWrittenDirectly() override
    {
        if (recorder != nullptr)
            recorder->forget();
    }

private:
    std::unique_ptr<std::uint8_t[]> storage;
    Palette ownPalette;
    const Palette* toPresent = &ownPalette;
};

// One picture of a Screen, from construction to the end of the scope, also
// when drawing it throws.
class ScreenPicture {
public:
    explicit ScreenPicture(Screen& screen) : drawnOn(screen) { drawnOn.beginPicture(); }
    ~ScreenPicture() { drawnOn.endPicture(); }
    ScreenPicture(const ScreenPicture&) = delete;
    ScreenPicture& operator=(const ScreenPicture&) = delete;

private:
    Screen& drawnOn;
};

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 8-bit picture that all drawing goes to, and its one drawing operation.

#include "core/graphics/Frame.h"
#include "core/graphics/PixelBuffer.h"
#include "core/graphics/PixelRect.h"

#include <algorithm>
#include <cstdint>

namespace vk {

// What a Surface offers its writes to when something keeps track of what
// it draws (see core/redraw/). The Surface itself stays the plain drawing
// of every blit at once: without a recorder nothing here is called.
class BlitRecorder {
public:
    virtual ~BlitRecorder() = default;
    // A picture begins and ends; nested pairs count as one picture.
    virtual void begin() = 0;
    virtual void end() = 0;
    // Offered each blit first, with the object that draws it (or null).
    // True when the recorder keeps it (and draws it later); false when the
    // Surface must draw it now.
    virtual bool take(const Frame& frame, std::int32_t x, std::int32_t y, const void* owner) = 0;
    // The pixels were written other than by a blit.
    virtual void forget() = 0;
    // The pixels stay as they are, yet all of them are to count as changed
    // (they are to be shown in other colours).
    virtual void markAllChanged() = 0;
    // A run of blits that one drawer makes as a whole (see Surface::repeatsRun).
    virtual bool repeatRun(const void* owner, std::uint64_t version) = 0;
    virtual void endRun() = 0;
};

// A run version never handed out before in this process: a drawer that
// is gone cannot pass its runs to a new one at the same address.
std::uint64_t nextRunVersion();

class Surface : public PixelBuffer {
public:
    Surface() = default;
    ~Surface() override;

    // Draws the frame with its top-left pixel at (x, y), clipped to the
    // Surface, leaving out index 236 when the frame has transparent pixels.
    // While a recorder takes the blits, they are drawn when its picture ends.
    // `owner`, the object that draws it, lets a recorder tell a figure that
    // came or went from the others that kept their places; it changes
    // nothing drawn.
    void blit(const Frame& frame, std::int32_t x, std::int32_t y, const void* owner = nullptr);

    // The same, at once, and only the part inside `clip`.
    void drawClipped(const Frame& frame, std::int32_t x, std::int32_t y, const PixelRect& clip);

    PixelRect bounds() const { return {0, 0, width, height}; }

    // For a drawer whose blits come as one run that rarely changes (the
    // board): `version` is to change (to nextRunVersion()) whenever any of
    // its blits would, frames included. True when the last picture had the
    // same run: its blits count as made again, and the drawer draws
    // nothing. False (always, on a Surface that keeps no record): the
    // drawer blits as usual, then calls endRun().
    bool repeatsRun(const void* owner, std::uint64_t version)
    {
        return recorder != nullptr && recorder->repeatRun(owner, version);
    }
    void endRun()
    {
        if (recorder != nullptr)
            recorder->endRun();
    }

    // Where the visible part of the frame would land, cut to the Surface;
    // empty when nothing of it shows.
    PixelRect areaOf(const Frame& frame, std::int32_t x, std::int32_t y) const;

protected:
    // Offered every blit first; set by a Surface that keeps track of what
    // it draws.
    BlitRecorder* recorder = nullptr;
};

// Here, not in the source, because every recorded blit asks for it.
inline PixelRect Surface::areaOf(const Frame& frame, std::int32_t x, std::int32_t y) const
{
    // 64-bit edges: positions near the int32 limits must clip, not wrap.
    // Only the part of the frame that shows: the rest would draw nothing.
    const PixelRect& shown = frame.visibleArea;
    const std::int64_t left = std::max<std::int64_t>(std::int64_t{x} + shown.left, 0);
    const std::int64_t top = std::max<std::int64_t>(std::int64_t{y} + shown.top, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x} + shown.right, width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y} + shown.bottom, height);
    if (left >= right || top >= bottom)
        return {};
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right),
            static_cast<std::int32_t>(bottom)};
}

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws a picture again only where it differs from the one before. While a
// picture is recorded, each blit is kept as (frame, position) instead of
// being drawn; when it ends, its list is compared with the last picture's,
// and the whole list is drawn again, clipped to the areas of the blits that
// differ. A pixel outside them is covered by the same frames at the same
// places in the same order as last time, so it already holds its value:
// the result is byte for byte the picture drawn from scratch.
//
// That holds only while the pixels are the last picture's. Whatever writes
// them any other way (a blit outside a recorded picture, a dimmed pause
// picture) makes the recorder forget, and the next picture is drawn whole.

#include "core/graphics/Surface.h"
#include "core/redraw/ChangedRegion.h"
#include "core/redraw/OwnerSet.h"
#include "core/redraw/RectGrid.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vk {

static_assert(ChangedRegion::maxRects <= RectGrid::maxRects, "each rectangle to redraw needs a bit of its own");

class PictureRecorder final : public BlitRecorder {
public:
    explicit PictureRecorder(Surface& target);

    // A picture begins: blits are kept from now on. Nested begins and ends
    // count as one picture.
    void begin() override;
    // The picture ends: what differs from the last one is drawn.
    void end() override;
    bool isRecording() const { return depth > 0; }

    // Offered each blit of the Surface. True when it is kept for the end of
    // the picture; false when there is no picture, and the Surface must draw
    // it now, which the recorder notes as a change outside its pictures.
    bool take(const Frame& frame, std::int32_t x, std::int32_t y, const void* owner) override;

    // The pixels were written other than by a blit: they can no longer be
    // taken for the last picture, and all of them count as changed.
    void forget() override;

    // The pixels stay the last picture's, yet all of them are to count as
    // changed (they are to be shown in other colours).
    void markAllChanged() override;

    // A run found in the last picture under the same owner and version is
    // taken again from its list as it was: the drawer's blits, without the
    // drawer making them one by one. The pairing below then finds them the
    // same, as it would have.
    bool repeatRun(const void* owner, std::uint64_t version) override;
    void endRun() override;

    // Where the pixels may have changed since forgetChanges() (or since the
    // start), whether by pictures or otherwise.
    const ChangedRegion& changes() const { return changed; }
    void forgetChanges() { changed.clear(); }

    // What the last picture drew again.
    const ChangedRegion& lastRedrawn() const { return redrawn; }

private:
    struct Blit {
        const Frame* frame;
        // A frame at an address where another one was, or with new pixels,
        // must not pass for the old one.
        std::uint64_t stamp;
        std::int32_t x;
        std::int32_t y;
        // Where it lands; kept so that the last picture's blits never need
        // their frames, which may be gone.
        PixelRect area;
        // Who drew it (or null); only compared.
        const void* owner;

        bool sameAs(const Blit& other) const
        {
            return frame == other.frame && stamp == other.stamp && x == other.x && y == other.y;
        }
    };

    struct Run {
        const void* owner;
        std::uint64_t version;
        std::size_t begin; // in the picture's list of blits
        std::size_t end;
        bool ended;
    };

    void followSize();
    // Who drew in the last picture and in this one, for telling figures
    // that came or went from those that moved.
    void collectDrawers();
    void findDifferences();
    void redraw();

    Surface& target;
    std::vector<Blit> previous;
    std::vector<Blit> current;
    std::vector<Run> previousRuns;
    std::vector<Run> currentRuns;
    OwnerSet previousDrawers;
    OwnerSet currentDrawers;
    // The pixels hold exactly what `previous` draws.
    bool previousShown = false;
    int depth = 0;
    ChangedRegion redrawn;
    ChangedRegion changed;
    RectGrid clipGrid;
};

} // namespace vk

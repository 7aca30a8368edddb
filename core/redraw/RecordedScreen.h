// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Screen that draws each picture again only where it differs from the last
// one (see PictureRecorder) and keeps where its pixels changed, so that a
// presentation can convert and show only those parts. Its pixels are always
// those of a plain Screen given the same drawing.

#include "core/graphics/Screen.h"
#include "core/redraw/ChangedRegion.h"
#include "core/redraw/PictureRecorder.h"

namespace vk {

class RecordedScreen : public Screen {
public:
    RecordedScreen() { recorder = &pictures; }
    RecordedScreen(const RecordedScreen&) = delete;
    RecordedScreen& operator=(const RecordedScreen&) = delete;

    // Where the pixels (or the palette) may have changed since
    // forgetChanges(): the presentation reads it, shows those parts, then
    // forgets them. Whole at first and after any write other than a blit.
    const ChangedRegion& changes() const { return pictures.changes(); }
    void forgetChanges() { pictures.forgetChanges(); }
    // What the last picture drew again (for tests and measurements).
    const ChangedRegion& lastRedrawn() const { return pictures.lastRedrawn(); }

private:
    PictureRecorder pictures{*this};
};

} // namespace vk

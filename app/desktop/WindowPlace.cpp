// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/WindowPlace.h"

#include <algorithm>

namespace vk {

std::pair<int, int> windowPosition(const std::vector<ScreenArea>& screens, const std::optional<StoredPlace>& stored,
                                   int frameWidth, int frameHeight)
{
    if (screens.empty())
        return {0, 0};
    const ScreenArea* centreOn = &screens.front();
    if (stored) {
        for (const ScreenArea& s : screens) {
            if (s.name != stored->screen)
                continue;
            const PlaceRect& a = s.available;
            // The whole frame on that screen: a window half off the edge (the
            // screen shrank, or the scale grew) is centred on it instead.
            if (stored->x >= 0 && stored->y >= 0 && stored->x + frameWidth <= a.width &&
                stored->y + frameHeight <= a.height)
                return {a.x + stored->x, a.y + stored->y};
            centreOn = &s;
            break;
        }
    }
    const PlaceRect& a = centreOn->available;
    return {a.x + std::max(0, (a.width - frameWidth) / 2), a.y + std::max(0, (a.height - frameHeight) / 2)};
}

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/world/BoxRemnant.h"

#include "core/engine/TileMap.h"
#include "core/world/Cells.h"

namespace vk {

// Shows the opened box at a given spot until age or a change of its map cell ends it.
BoxRemnant::BoxRemnant(ImageSet* tiles, TileMap* board, float atX, float atY) : Actor(tiles)
{
    attachTo(board);
    setPosition(atX, atY);
    lifetime = remnantLifetime;
    showFrame(openedFrame);
}

BoxRemnant::~BoxRemnant() = default;

void BoxRemnant::step()
{
    tickAge();
    // Floor is 0; with no board this check is skipped.
    if (attachedTo != nullptr && attachedTo->cellAt(cellColumn(*this), cellRow(*this)) != 0)
        dead = true;
}

} // namespace vk

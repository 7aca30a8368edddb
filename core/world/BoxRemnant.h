// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture of an opened box, left on its cell for 100 ticks or until a
// sliding box comes to rest there.

#include "core/engine/Actor.h"

namespace vk {

class ImageSet;

class BoxRemnant : public Actor {
public:
    static constexpr std::uint32_t remnantLifetime = 100;
    static constexpr std::int32_t openedFrame = 3;

    // From the tile set: attached to the board, showing the opened box.
    BoxRemnant(ImageSet* tiles, TileMap* board, float atX, float atY);
    ~BoxRemnant() override;

    void step() override;
};

} // namespace vk

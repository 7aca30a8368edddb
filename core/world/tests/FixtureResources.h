// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small stand-ins for the game's pictures and sounds: every frame has the
// size and the transparent parts that the game relies on, filled with a
// palette index of its own so that a test can tell what was drawn where.

#include "core/graphics/testing/MemoryResourceSource.h"

#include <cstdint>

namespace vk::testing {

// The index that fills frame `frame` of image set `set`.
std::uint8_t fixtureColour(int set, int frame);

// Every packed image and wave the World loads; no bitmaps, so the palettes
// keep their grey ramps.
const MemoryResourceSource& fixtureResources();

} // namespace vk::testing

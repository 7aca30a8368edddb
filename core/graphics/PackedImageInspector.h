// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A strict reading of a packed image container for tools: where the game's
// ImageSet::load pads a damaged container with default frames and says
// nothing, this says which frame is damaged, at which byte, and how.

#include "core/graphics/Frame.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vk {

struct InspectedFrame {
    std::uint32_t offset = 0;      // of the record's tag
    std::uint32_t packedBytes = 0; // of the record, tag included
    std::uint8_t escape = 0;
    bool runCut = false; // a run overfilled the frame and was cut at its end
    std::unique_ptr<Frame> frame;
};

struct ContainerDamage {
    std::int32_t frameIndex = -1; // -1: the frame count itself
    std::uint32_t offset = 0;     // where the damage was found
    std::string message;
};

struct ContainerReport {
    std::uint32_t claimedFrames = 0;
    std::vector<InspectedFrame> frames; // the records read before any damage
    std::optional<ContainerDamage> damage;
    std::uint32_t trailingBytes = 0; // after the last record of a whole container
};

ContainerReport inspectContainer(std::span<const std::uint8_t> bytes);

} // namespace vk

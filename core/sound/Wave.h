// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding the format and samples inside a RIFF WAVE file, in place.

#include "core/seams/AudioBackend.h"

#include <cstdint>
#include <optional>
#include <span>

namespace vk {

class ResourceSource;

struct WaveView {
    WaveFormat format;
    std::span<const std::uint8_t> samples; // points into the parsed bytes
};

// The "fmt " and "data" chunks of a RIFF WAVE file; nothing when the bytes
// are not RIFF/WAVE, a chunk is missing, the format chunk is shorter than 14
// bytes, or a chunk claims more bytes than the file holds.
std::optional<WaveView> parseWave(std::span<const std::uint8_t> bytes);

// parseWave of the wave resource with that id.
std::optional<WaveView> findWaveResource(const ResourceSource& resources, int resourceId);

} // namespace vk

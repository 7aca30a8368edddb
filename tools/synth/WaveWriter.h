// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes 8-bit mono PCM as a RIFF WAVE file: "fmt " (16 bytes), "data" and,
// when asked, a "LIST" chunk of type "INFO" after the data.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vk::synth {

struct WaveInfo {
    // Four-character INFO ids and their texts, in the order written
    // ("INAM" name, "ICMT" comment).
    std::vector<std::pair<std::string, std::string>> entries;
};

std::vector<std::uint8_t> writeWave(std::uint32_t samplesPerSecond, const std::vector<std::uint8_t>& samples,
                                    const WaveInfo* info = nullptr);

} // namespace vk::synth

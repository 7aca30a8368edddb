// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/synth/WaveWriter.h"

namespace vk::synth {

namespace {

void putU16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

void putId(std::vector<std::uint8_t>& out, const std::string& id)
{
    for (std::size_t i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(i < id.size() ? id[i] : ' '));
}

// Chunk data is padded to an even length; the stored length leaves the pad out.
void putChunk(std::vector<std::uint8_t>& out, const std::string& id, const std::vector<std::uint8_t>& data)
{
    putId(out, id);
    putU32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2 == 1)
        out.push_back(0);
}

} // namespace

std::vector<std::uint8_t> writeWave(std::uint32_t samplesPerSecond, const std::vector<std::uint8_t>& samples,
                                    const WaveInfo* info)
{
    std::vector<std::uint8_t> format;
    putU16(format, 1); // PCM
    putU16(format, 1); // one channel
    putU32(format, samplesPerSecond);
    putU32(format, samplesPerSecond); // bytes per second: one byte a sample
    putU16(format, 1);                // block align
    putU16(format, 8);                // bits per sample

    std::vector<std::uint8_t> body;
    putId(body, "WAVE");
    putChunk(body, "fmt ", format);
    putChunk(body, "data", samples);
    if (info != nullptr) {
        std::vector<std::uint8_t> list;
        putId(list, "INFO");
        for (const auto& [id, text] : info->entries) {
            std::vector<std::uint8_t> value(text.begin(), text.end());
            value.push_back(0); // INFO texts are stored with their terminator
            putChunk(list, id, value);
        }
        putChunk(body, "LIST", list);
    }

    std::vector<std::uint8_t> file;
    putId(file, "RIFF");
    putU32(file, static_cast<std::uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

} // namespace vk::synth

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds small RIFF WAVE files chunk by chunk for the sound tests.

#include <cstdint>
#include <string>
#include <vector>

namespace vk::testing {

class WaveBytes {
public:
    WaveBytes& chunk(const std::string& id, const std::vector<std::uint8_t>& data)
    {
        body.insert(body.end(), id.begin(), id.end());
        putU32(body, static_cast<std::uint32_t>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
        if (data.size() % 2 == 1)
            body.push_back(0);
        return *this;
    }

    // A "fmt " chunk for 8-bit mono PCM, cut to `length` bytes.
    WaveBytes& format(std::uint32_t rate = 11025, std::size_t length = 16)
    {
        std::vector<std::uint8_t> f;
        putU16(f, 1);
        putU16(f, 1);
        putU32(f, rate);
        putU32(f, rate);
        putU16(f, 1);
        putU16(f, 8);
        f.resize(length, 0);
        return chunk("fmt ", f);
    }

    WaveBytes& samples(std::size_t count, std::uint8_t value = 128)
    {
        return chunk("data", std::vector<std::uint8_t>(count, value));
    }

    // RIFF header + chunks; riffSizeDelta lets a test make the header lie.
    std::vector<std::uint8_t> bytes(std::int64_t riffSizeDelta = 0) const
    {
        std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
        putU32(out, static_cast<std::uint32_t>(static_cast<std::int64_t>(body.size()) + 4 + riffSizeDelta));
        out.insert(out.end(), {'W', 'A', 'V', 'E'});
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

private:
    static void putU16(std::vector<std::uint8_t>& v, std::uint16_t x)
    {
        v.push_back(static_cast<std::uint8_t>(x));
        v.push_back(static_cast<std::uint8_t>(x >> 8));
    }
    static void putU32(std::vector<std::uint8_t>& v, std::uint32_t x)
    {
        for (int i = 0; i < 4; ++i)
            v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
    }

    std::vector<std::uint8_t> body;
};

} // namespace vk::testing

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/score/MachineFacts.h"

#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace vk {

namespace {

constexpr std::uint32_t reflectedPolynomial = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) != 0 ? reflectedPolynomial ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> crcTable = makeCrcTable();

// Eight bytes a step: slice k holds the register's change for a byte that
// still has k bytes after it in the step. The same value as the table walk
// one byte at a time, at several times its speed.
using Slices = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Slices makeSlices()
{
    Slices slices{};
    slices[0] = crcTable;
    for (std::size_t k = 1; k < slices.size(); ++k)
        for (std::size_t n = 0; n < 256; ++n)
            slices[k][n] = (slices[k - 1][n] >> 8) ^ crcTable[slices[k - 1][n] & 0xFFu];
    return slices;
}

constexpr Slices crcSlices = makeSlices();

std::uint32_t littleEndian32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Large enough that reading costs little beside the table walk.
constexpr std::size_t readBlockBytes = 256 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

std::int32_t speedCount(SecondsClock& clock)
{
    // Start at the turn of a second, so that every machine counts over the
    // same span of the clock.
    const std::int64_t start = clock.seconds();
    while (clock.seconds() <= start + 1) {}
    const std::int64_t counted = clock.seconds();
    std::int32_t count = 0;
    do {
        ++count;
    } while (clock.seconds() <= counted + 1);
    return count;
}

std::string processorName()
{
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
    return "CPU INTEL PENTIUM";
#else
    return "CPU UNKNOWN";
#endif
}

std::uint32_t crcTableEntry(std::uint8_t index) { return crcTable[index]; }

std::uint32_t continueChecksum(std::uint32_t crcRegister, const unsigned char* bytes, std::size_t count)
{
    const auto& t = crcSlices;
    for (; count >= 8; bytes += 8, count -= 8) {
        const std::uint32_t low = littleEndian32(bytes) ^ crcRegister;
        const std::uint32_t high = littleEndian32(bytes + 4);
        crcRegister = t[7][low & 0xFFu] ^ t[6][(low >> 8) & 0xFFu] ^ t[5][(low >> 16) & 0xFFu] ^ t[4][low >> 24] ^
            t[3][high & 0xFFu] ^ t[2][(high >> 8) & 0xFFu] ^ t[1][(high >> 16) & 0xFFu] ^ t[0][high >> 24];
    }
    for (; count > 0; ++bytes, --count)
        crcRegister = crcTable[(crcRegister ^ *bytes) & 0xFFu] ^ (crcRegister >> 8);
    return crcRegister;
}

ProgramChecksum fileChecksum(const std::string& path)
{
    if (path.empty())
        return {};
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return {};
    std::vector<unsigned char> block(readBlockBytes);
    ProgramChecksum result;
    while (true) {
        const std::size_t got = std::fread(block.data(), 1, block.size(), file.get());
        result.checksum = continueChecksum(result.checksum, block.data(), got);
        result.length += static_cast<std::uint32_t>(got);
        if (got < block.size())
            break;
    }
    // A file that breaks off while it is read counts as one that could not
    // be read, rather than as a shorter program.
    if (std::ferror(file.get()) != 0)
        return {};
    return result;
}

std::string programPath()
{
#if defined(__linux__)
    return "/proc/self/exe";
#elif defined(__FreeBSD__)
    return "/proc/curproc/file";
#else
    return {};
#endif
}

ProgramChecksum programChecksum() { return fileChecksum(programPath()); }

} // namespace vk

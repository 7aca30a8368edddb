#include "score/MachineFacts.h"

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
    while (clock.seconds() <= start + 1) {
    }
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
    for (std::size_t i = 0; i < count; ++i)
        crcRegister = crcTable[(crcRegister ^ bytes[i]) & 0xFFu] ^ (crcRegister >> 8);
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

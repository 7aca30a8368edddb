// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The facts about the machine and the program that a registration carries
// besides the score: a crude speed figure, the processor family, and the
// checksum and length of the program's own file.

#include <cstdint>
#include <ctime>
#include <string>

namespace vk {

// The calendar clock in whole seconds. The speed count reads it; tests give
// it a clock that moves on every reading.
class SecondsClock {
public:
    virtual ~SecondsClock() = default;
    virtual std::int64_t seconds() = 0;
};

class SystemSecondsClock final : public SecondsClock {
public:
    std::int64_t seconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }
};

// How many times the clock can be read in a little over one calendar second,
// measured from a second's start: with a real clock this busies the calling
// thread for three to four seconds, so it belongs off the interface thread.
std::int32_t speedCount(SecondsClock& clock);

// "CPU INTEL PENTIUM" on x86 and x86-64 processors, which is what the
// portal has always been told for every processor of that family;
// "CPU UNKNOWN" for any other.
std::string processorName();

struct ProgramChecksum {
    std::uint32_t checksum = 0;
    std::uint32_t length = 0;
    friend bool operator==(const ProgramChecksum&, const ProgramChecksum&) = default;
};

// The reflected CRC-32 table (polynomial 0xEDB88320).
std::uint32_t crcTableEntry(std::uint8_t index);

// The CRC-32 register run over the bytes from `register` on, without the
// usual inversions at either end: the portal knows programs by this value.
std::uint32_t continueChecksum(std::uint32_t crcRegister, const unsigned char* bytes, std::size_t count);

// The checksum and length of a file; both 0 when it cannot be read. The
// length counts in 32 bits, as the form sends it.
ProgramChecksum fileChecksum(const std::string& path);

// The running program's own file.
std::string programPath();
ProgramChecksum programChecksum();

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The qmx commands, callable in-process (the tests do) with the words of the
// command line after "qmx" and the streams to report to. Each returns the
// exit status: 0 done, 1 failed (a bad or damaged file), 2 wrong usage.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace qmx {

using Args = std::vector<std::string>;

int runQmx(const Args& args, std::ostream& out, std::ostream& err);
// The same, letting exceptions through.
int runCommand(const Args& args, std::ostream& out, std::ostream& err);

int runInfo(const Args& args, std::ostream& out, std::ostream& err);
int runUnpack(const Args& args, std::ostream& out, std::ostream& err);
int runPack(const Args& args, std::ostream& out, std::ostream& err);
int runPalette(const Args& args, std::ostream& out, std::ostream& err);

// The most bytes an input can have: a container's reader and a bitmap's
// header both count its bytes in 32 bits.
inline constexpr std::uintmax_t maxInputBytes = 0xFFFF'FFFFu;

// The whole file, or nothing with `error` set: also for a file larger than
// maxInputBytes (refused by its size, before it is read) or one that does
// not fit in memory.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::string& error);

bool wantsHelp(const Args& args);

} // namespace qmx

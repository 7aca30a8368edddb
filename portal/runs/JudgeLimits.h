// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much of the machine the judging of uploaded runs may take, and the
// bounds an operator may set it within.

#include "core/demo/RunReplay.h"

#include <cstdint>

namespace vk::portal {

inline constexpr int defaultJudgeThreads = 2;
inline constexpr int maximumJudgeThreads = 64;
// Replays waiting for a thread; beyond them a run waits in the store for
// the sweep, so the queue bounds memory, not what is judged.
inline constexpr int defaultJudgeQueue = 64;
inline constexpr int maximumJudgeQueue = 100'000;
// Ticks one replay may run (25 a second of play). Fewer than a minute's
// worth would call every game endless; a hundred half-hour games' worth is
// already seconds of a thread for one upload.
inline constexpr std::uint64_t defaultReplayTicks = demo::defaultReplayBudget;
inline constexpr std::uint64_t minimumReplayTicks = 25 * 60;
inline constexpr std::uint64_t maximumReplayTicks = 100 * 45'000;
// How often a process looks in the store for runs nobody judges: left
// pending when a queue was full, or taken by a process that died.
inline constexpr int defaultSweepMilliseconds = 5000;
inline constexpr int minimumSweepMilliseconds = 10;
inline constexpr int maximumSweepMilliseconds = 3'600'000;

} // namespace vk::portal

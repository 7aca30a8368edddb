// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The url-encoded body of a registration: the form's fields in their order,
// every value but the game number scrambled.

#include "core/score/MachineFacts.h"
#include "core/score/ScoreForm.h"

#include <cstdint>
#include <string>

namespace vk {

struct MachineFacts {
    std::int32_t speedCount = 0;
    std::string processorName;
    ProgramChecksum program;
};

// Measures in the order the form lists the facts: speed, processor, then the
// program's file. Takes three to four seconds of the calling thread.
MachineFacts measureMachineFacts(SecondsClock& clock);

std::string buildBody(const ScoreForm& form, const MachineFacts& facts);

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A score form as the server reads it: every field present once, unscrambled,
// its numbers numbers, its texts within the form's limits, and the fields
// that repeat others agreeing with them. Kept beside the encoding so that the
// game's tests can read back what the game sends, the way the server does.

#include "core/score/FormEncoding.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vk {

struct ReceivedForm {
    std::string userName;
    std::int32_t gameNumber = 0;
    std::string password;
    std::int32_t score = 0;
    std::int32_t gameTime = 0;
    std::int32_t lifetimePlayTime = 0;
    std::int32_t speedCount = 0;
    std::string processorName;
    std::uint32_t programChecksum = 0;
    std::uint32_t programLength = 0;
};

enum class FormProblem {
    none,
    malformedBody, // empty, or a part without "="
    unknownField,
    missingField,
    repeatedField,
    badEncoding,     // odd length or a character that is not a hexadecimal digit
    notANumber,      // or a number out of its range
    wrongGameNumber, // f2 is not 16
    emptyText,       // no user name or no password
    textTooLong,     // user name, password or processor name
    unknownProcessor,
    fieldsDisagree, // fa is not f4 followed by f1, or fb is not f9 plus f4
};

struct FormReading {
    FormProblem problem = FormProblem::none;
    // The field the problem was found in; empty for a malformed body.
    std::string field;
    // Filled when there is no problem.
    ReceivedForm form;

    bool ok() const { return problem == FormProblem::none; }
};

FormReading readForm(std::string_view body);

// A short English text for a problem, for a reply or a log.
const char* describe(FormProblem problem);

} // namespace vk

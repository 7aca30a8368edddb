// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/score/FormBody.h"

namespace vk {

MachineFacts measureMachineFacts(SecondsClock& clock)
{
    MachineFacts facts;
    facts.speedCount = speedCount(clock);
    facts.processorName = processorName();
    facts.program = programChecksum();
    return facts;
}

std::string buildBody(const ScoreForm& form, const MachineFacts& facts)
{
    std::string body;
    const auto append = [&body](FormField field, const std::string& value) {
        // The separator goes before each pair except the first, so the body neither starts nor
        // ends with an ampersand.
        if (!body.empty())
            body += '&';
        body += fieldName(field);
        body += '=';
        body += isScrambled(field) ? encodeValue(value) : value;
    };
    // The text is used twice, alone and directly before the user name: 1200 and ann give 1200ann.
    const std::string score = std::to_string(form.score);
    // The sum is made in 32 bits and sent signed, as the portal expects it.
    const auto lengthPlusScore =
        static_cast<std::int32_t>(facts.program.length + static_cast<std::uint32_t>(form.score));

    append(FormField::userName, form.userName);
    append(FormField::gameNumber, std::to_string(form.gameNumber));
    append(FormField::password, form.password);
    append(FormField::score, score);
    append(FormField::gameTime, std::to_string(form.gameTime));
    append(FormField::lifetimePlayTime, std::to_string(form.lifetimePlayTime));
    append(FormField::speedCount, std::to_string(facts.speedCount));
    append(FormField::processorName, facts.processorName);
    append(FormField::programChecksum, std::to_string(facts.program.checksum));
    append(FormField::programLength, std::to_string(facts.program.length));
    append(FormField::scoreAndUserName, score + form.userName);
    append(FormField::lengthPlusScore, std::to_string(lengthPlusScore));
    return body;
}

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/score/RefusalNotice.h"

#include "core/score/RegistrationTexts.h"

namespace vk {

namespace {

// Chooses what the player reads after a send that did not register. refusalNotice passes on the
// exchange's own message, else what replyFreeText finds in the server's reply, else a sentence
// picked by result code. replyFreeText strips a number from the start of the first two lines and
// gives every line to appendLine, which trims it and drops it if blank.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The text after the number it begins with, read as the reply's numbers
// are: blanks, a sign, digits.
std::string_view afterLeadingNumber(std::string_view text)
{
    std::size_t i = 0;
    // Stops at a line feed, so that an empty line does not make the next line's number count as
    // this one's.
    while (i < text.size() && isBlank(text[i]) && text[i] != '\n')
        ++i;
    std::size_t digits = i;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-'))
        ++digits;
    std::size_t end = digits;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    // Without digits nothing is cut, not even blanks or a sign: "-x" stays whole, while "2 Fel"
    // leaves " Fel".
    return end > digits ? text.substr(end) : text;
}

void appendLine(std::string& into, std::string_view line)
{
    line = trimmed(line);
    if (line.empty())
        return;
    if (!into.empty())
        into += '\n';
    into.append(line);
}

} // namespace

// For example "2\n1\nFel" loses the 2, then the 1, and the two lines left empty vanish, so "Fel"
// remains.
std::string replyFreeText(std::string_view reply)
{
    const std::string_view text = afterLeadingNumber(trimmed(reply));
    const std::size_t lineFeed = text.find('\n');
    std::string free;
    appendLine(free, text.substr(0, lineFeed));
    if (lineFeed == std::string_view::npos)
        return free;
    std::string_view rest = afterLeadingNumber(text.substr(lineFeed + 1));
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        appendLine(free, rest.substr(0, end));
        // With the line feed last, end + 1 equals the size, which gives an empty view and ends the
        // loop.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return free;
}

std::string refusalNotice(const ReplyOutcome& outcome)
{
    // Our own failures already say what happened, in both languages.
    if (outcome.source == ReplySource::exchange)
        return outcome.message;
    if (std::string free = replyFreeText(outcome.message); !free.empty())
        return free;
    // Codes 0 and 1 would fall to the default too, but finishSend returns before it asks for a
    // notice on those.
    switch (outcome.resultCode) {
    case resultNoSuchMember: return registrationText::refusedNoSuchMember;
    case resultWrongPassword: return registrationText::refusedWrongPassword;
    case resultCannotConnect: return registrationText::refusedCannotConnect;
    default: {
        const std::string code = std::to_string(outcome.resultCode);
        return registrationText::refusedCodeStart + code + registrationText::refusedCodeMiddle + code +
            registrationText::refusedCodeEnd;
    }
    }
}

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/score/RefusalNotice.h"

#include "core/score/RegistrationTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace vk {
namespace {

// Checks the words a player reads when a score is not registered. replyFreeText takes the leading
// numbers off the first two lines of a reply and returns what is left, and refusalNotice shows
// that text or, when nothing is left, a Swedish and English sentence chosen by the result code.
TEST(RefusalNotice, TheServersFreeTextIsItsReplyWithoutItsTwoNumbers)
{
    // In the reply with three lines, 7 and its blank go from the first, the second holds only its
    // number and vanishes with its line feed, and the third is kept, so two lines remain.
    const struct {
        const char* reply;
        const char* freeText;
    } cases[] = {
        {"7", ""},
        {"  2\r\n", ""},
        {"3\n1", ""},
        {"-1\n1", ""},
        {"2 Okänd medlem/Unknown member", "Okänd medlem/Unknown member"},
        {"3\n1 Fel lösenord", "Fel lösenord"},
        {"7 Poängen är för hög\n1\nKontakta oss", "Poängen är för hög\nKontakta oss"},
        // The second line's number only counts at its start.
        {"9\nversion 2 is out", "version 2 is out"},
        // No number first (the exchange calls this unreadable): all of it.
        {"Internal error", "Internal error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replyFreeText(c.reply), c.freeText) << c.reply;
}

TEST(RefusalNotice, ARefusalIsExplainedInBothLanguagesWhenTheServerSaidNothing)
{
    // Codes 7 and -1003 have no sentence of their own, so the general one quotes the number. The
    // locked account shows that the server's words win over the fixed text for the same code 3.
    const struct {
        ReplyOutcome outcome;
        std::string notice;
    } cases[] = {
        {{resultNoSuchMember, 0, "2"}, registrationText::refusedNoSuchMember},
        {{resultWrongPassword, 1, "3\n1"}, registrationText::refusedWrongPassword},
        {{resultCannotConnect, 1, "-1\n1"}, registrationText::refusedCannotConnect},
        {{7, 1, "7\n1"},
         "Servern tog inte emot poängen (svar 7). Försök igen senare eller fråga portalens ägare./"
         "The server refused the score (answer 7). Try again later, or ask the portal's owner."},
        {{-1003, 0, "-1003"},
         "Servern tog inte emot poängen (svar -1003). Försök igen senare eller fråga portalens "
         "ägare./The server refused the score (answer -1003). Try again later, or ask the "
         "portal's owner."},
        {{resultWrongPassword, 1, "3 Kontot är spärrat/The account is locked\n1"},
         "Kontot är spärrat/The account is locked"},
        {failedExchange(resultConnectionLost, "Förbindelsen bröts/The connection was broken off"),
         "Förbindelsen bröts/The connection was broken off"},
    };
    for (const auto& c : cases) {
        const std::string notice = refusalNotice(c.outcome);
        EXPECT_EQ(notice, c.notice) << c.outcome.message;
        // Never a bare number.
        EXPECT_NE(notice, std::to_string(c.outcome.resultCode));
    }
    // The table above compares the notices with these same constants, so it would not notice a
    // constant with the wrong words; this loop looks at the wording itself.
    for (const char* text : {registrationText::refusedNoSuchMember, registrationText::refusedWrongPassword,
                             registrationText::refusedCannotConnect}) {
        const std::string sentence = text;
        EXPECT_NE(sentence.find("Servern tog inte emot poängen"), std::string::npos) << text;
        EXPECT_NE(sentence.find("/The server refused the score"), std::string::npos) << text;
        EXPECT_NE(sentence.find("try again"), std::string::npos) << text;
    }
}

} // namespace
} // namespace vk

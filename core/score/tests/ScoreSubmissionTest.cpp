// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/score/ScoreSubmission.h"

#include "core/score/RefusalNotice.h"
#include "core/score/RegistrationTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk {
namespace {

// Drives ScoreSubmission through a session without a window or a network. startUp takes the stored
// name, checkBestScore watches for finished games, prepareSend fills the form, and finishSend
// turns the outcome into a SendReaction of pages, texts and flags. Two marks run through the
// tests: the best score, which a registration sets back to 0, and the highest offered score, which
// outlives it and holds back repeated prompts. finishSend is called only after prepareSend has
// answered SendStart::send.
class ScoreSubmissionTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so every test starts with no stored name and
    // a best score of 0.
    ScoreSubmissionTest() { submission.startUp(std::nullopt); }

    // A game ends with this score: passes of the main loop see it over and
    // over until the next game starts. True when the prompt opened.
    bool finishGame(std::int32_t score, std::int32_t playTime = 1000)
    {
        bool prompted = false;
        for (int pass = 0; pass < 5; ++pass)
            if (submission.checkBestScore(true, score, playTime)) {
                // The ASSERT macros return without a value and cannot be used in a function that
                // returns bool, so a second prompt is recorded and the loop goes on.
                EXPECT_FALSE(prompted) << "prompted twice for one game";
                prompted = true;
            }
        return prompted;
    }

    SendReaction send(const ReplyOutcome& outcome)
    {
        EXPECT_EQ(submission.prepareSend("eva@example.se", "pw", 5000), SendStart::send);
        return submission.finishSend(outcome);
    }

    // As the server would write it: the code, and the second number on the
    // next line when there is one.
    static ReplyOutcome reply(std::int32_t code, std::int32_t number = 0)
    {
        // reply(2, 2) gives "2\n2". There are no words after the numbers, so refusalNotice falls
        // back on its own sentences for these outcomes.
        std::string text = std::to_string(code);
        if (number != 0)
            text += "\n" + std::to_string(number);
        return ReplyOutcome{code, number, text};
    }

    ScoreSubmission submission;
};

TEST_F(ScoreSubmissionTest, AGameEndingWithZeroRaisesNoPrompt)
{
    EXPECT_FALSE(finishGame(0));
    EXPECT_EQ(submission.bestScore(), 0);
    EXPECT_FALSE(submission.loginMayOpen());
}

TEST_F(ScoreSubmissionTest, NothingHappensBeforeGameOver)
{
    EXPECT_FALSE(submission.checkBestScore(false, 500, 1000));
    EXPECT_EQ(submission.bestScore(), 0);
}

TEST_F(ScoreSubmissionTest, FortyThenThirtyPromptsOnceAndTheCaptionShowsForty)
{
    EXPECT_TRUE(finishGame(40, 61000));
    // 30 does not beat 40, so neither the score nor its time of 61000 is replaced.
    EXPECT_FALSE(finishGame(30, 70000));
    EXPECT_EQ(submission.bestScore(), 40);
    EXPECT_EQ(submission.bestGameTime(), 61000);
    EXPECT_EQ(submission.loginCaption(), "Registrera din poäng/Register your score (40)");
}

// Only a greater score replaces the best one: a later game that merely
// equals it must not lend it its own play time.
TEST_F(ScoreSubmissionTest, AnEqualLaterScoreKeepsTheFirstGamesTime)
{
    EXPECT_TRUE(finishGame(40, 61000));
    EXPECT_FALSE(finishGame(40, 99000));
    EXPECT_EQ(submission.bestScore(), 40);
    EXPECT_EQ(submission.bestGameTime(), 61000);
    ASSERT_EQ(submission.prepareSend("eva@example.se", "pw", 0), SendStart::send);
    // The form gets the time of the game that set the best score, not that of the last game
    // played.
    EXPECT_EQ(submission.form().gameTime, 61000);
    EXPECT_TRUE(finishGame(41, 5000));
    // Score and time change together, so the time may go down when the score goes up.
    EXPECT_EQ(submission.bestGameTime(), 5000);
}

TEST_F(ScoreSubmissionTest, ABetterScoreBeyondTheOfferedOnePromptsAgain)
{
    EXPECT_TRUE(finishGame(40));
    EXPECT_TRUE(finishGame(41));
    // The mark rises with each prompt, so 41 would not be offered a second time.
    EXPECT_EQ(submission.highestOffered(), 41);
}

TEST_F(ScoreSubmissionTest, AfterARegistrationOnlyAScoreAboveTheOfferedOnePrompts)
{
    ASSERT_TRUE(finishGame(40));
    send(reply(resultRegistered));
    EXPECT_EQ(submission.bestScore(), 0);
    // The offered mark stays at 40 although the best score is cleared; without it the 20 below
    // would prompt.
    EXPECT_EQ(submission.highestOffered(), 40);
    // 20 is the new best score, so the menu can still register it, but it
    // raises no prompt.
    EXPECT_FALSE(finishGame(20));
    EXPECT_EQ(submission.bestScore(), 20);
    EXPECT_TRUE(submission.loginMayOpen());
    // 45 beats both the best score of 20 and the offered 40.
    EXPECT_TRUE(finishGame(45));
}

TEST_F(ScoreSubmissionTest, TheRegisterCommandActsOnTheTitleScreenOrAfterGameOver)
{
    EXPECT_TRUE(ScoreSubmission::registerCommandAccepted(true, false));
    EXPECT_TRUE(ScoreSubmission::registerCommandAccepted(false, true));
    EXPECT_FALSE(ScoreSubmission::registerCommandAccepted(false, false));
    // ... and the dialog opens only for a best score of at least 1.
    EXPECT_FALSE(submission.loginMayOpen());
    finishGame(1);
    EXPECT_TRUE(submission.loginMayOpen());
}

TEST_F(ScoreSubmissionTest, TheStoredLoginNameIsTakenWhenTheDialogCouldHaveWrittenIt)
{
    submission.startUp(std::string("kim@example.se"));
    EXPECT_EQ(submission.form().userName, "kim@example.se");
    // A name of 65 bytes is dropped whole rather than cut, and the name from the earlier startUp
    // does not stay behind.
    submission.startUp(std::string(65, 'k'));
    EXPECT_EQ(submission.form().userName, "");
    submission.startUp(std::string(64, 'k'));
    EXPECT_EQ(submission.form().userName, std::string(64, 'k'));
}

TEST_F(ScoreSubmissionTest, TheFirstEmptyFieldGetsTheFocus)
{
    EXPECT_EQ(submission.initialFocus(), LoginFocus::userName);
    submission.startUp(std::string("kim@example.se"));
    EXPECT_EQ(submission.initialFocus(), LoginFocus::password);
    finishGame(5);
    // A refused send still leaves the name and password in the form, so no field is empty and the
    // focus goes to the button.
    send(reply(resultWrongPassword));
    EXPECT_EQ(submission.initialFocus(), LoginFocus::okButton);
}

TEST_F(ScoreSubmissionTest, ASendCarriesTheBestScoreAndItsTimes)
{
    finishGame(77, 43000);
    // The lifetime is passed as an unsigned number but held signed in the form: 4294967295 has all
    // 32 bits set and comes out as -1.
    ASSERT_EQ(submission.prepareSend("eva@example.se", "pw", 4294967295u), SendStart::send);
    const ScoreForm& form = submission.form();
    EXPECT_EQ(form.userName, "eva@example.se");
    EXPECT_EQ(form.password, "pw");
    EXPECT_EQ(form.score, 77);
    EXPECT_EQ(form.gameTime, 43000);
    EXPECT_EQ(form.lifetimePlayTime, -1);
    EXPECT_EQ(form.gameNumber, 16);
    submission.finishSend(reply(42));
    // The form's score is cleared after the exchange, but 42 is no registration, so the best score
    // stays and the next prepareSend can fill it in again.
    EXPECT_EQ(submission.form().score, 0);
    EXPECT_EQ(submission.bestScore(), 77);
}

TEST_F(ScoreSubmissionTest, EmptyOrOverlongFieldsSendNothing)
{
    finishGame(10);
    // The long name is 33 plain letters and 16 letters of two bytes: 49 characters, but 65 bytes,
    // one too many. The last case shows that 64 and 16 bytes are still accepted.
    const struct {
        std::string userName, password;
        SendStart expected;
    } cases[] = {
        {"", "pw", SendStart::ignored},
        {"eva@example.se", "", SendStart::ignored},
        {"", "", SendStart::ignored},
        // 33 two-byte letters fit a 64-character field but not the form.
        {std::string(33, 'x') +
             "\xc3\xa5\xc3\xa5\xc3\xa5\xc3\xa5\xc3\xa5\xc3\xa5\xc3\xa5\xc3\xa5\xc3\xa5\xc3\xa5"
             "\xc3\xa5\xc3\xa5\xc3\xa5\xc3\xa5\xc3\xa5\xc3\xa5",
         "pw", SendStart::userNameTooLong},
        {"eva@example.se", std::string(17, 'p'), SendStart::passwordTooLong},
        {std::string(64, 'e'), std::string(16, 'p'), SendStart::send},
    };
    for (const auto& c : cases)
        EXPECT_EQ(submission.prepareSend(c.userName, c.password, 0), c.expected)
            << c.userName.size() << " " << c.password.size();
}

TEST_F(ScoreSubmissionTest, WhatEachResultDoes)
{
    // The page depends on the user name, so this must be the same name that prepareSend gets in
    // the loop below.
    const PortalPage wrongPassword = portalPage::forgottenPassword("eva@example.se");
    // The two numbers act independently. The code decides the registration and the help page; a
    // second number above 1 puts the new version's page first and closes the dialog, even after a
    // refusal. With 2 and 2, both pages open, nothing is registered and the dialog closes.
    const struct {
        const char* name;
        ReplyOutcome outcome;
        std::vector<PortalPage> pages;
        bool registered;
        bool closes;
    } cases[] = {
        {"0 registers", reply(0), {}, true, true},
        {"1 as 0", reply(1), {}, true, true},
        {"2 opens the registration page", reply(2), {portalPage::memberRegistration()}, false, false},
        {"3 opens the forgotten password page", reply(3), {wrongPassword}, false, false},
        {"-1 opens the connection help", reply(-1), {portalPage::connectionHelp()}, false, false},
        {"2 with a new version opens both and closes",
         reply(2, 2),
         {portalPage::newVersion(2), portalPage::memberRegistration()},
         false,
         true},
        {"0 with a new version", reply(0, 3), {portalPage::newVersion(3)}, true, true},
        {"second number 1 is this version", reply(3, 1), {wrongPassword}, false, false},
        {"an unknown code", reply(7), {}, false, false},
        {"an unknown code with a new version", reply(7, 4), {portalPage::newVersion(4)}, false, true},
        {"time-out", failedExchange(resultTimedOut, "t"), {}, false, false},
        {"no connection", failedExchange(resultNoConnection, "c"), {}, false, false},
        {"unreadable reply", failedExchange(resultUnreadableReply, "u"), {}, false, false},
    };
    for (const auto& c : cases) {
        // Each case needs its own object: once 40 has been offered, checkBestScore would not
        // return true for another 40, and the ASSERT below would stop the test.
        ScoreSubmission fresh;
        fresh.startUp(std::nullopt);
        ASSERT_TRUE(fresh.checkBestScore(true, 40, 1000));
        ASSERT_EQ(fresh.prepareSend("eva@example.se", "pw", 0), SendStart::send);
        const SendReaction reaction = fresh.finishSend(c.outcome);
        EXPECT_EQ(reaction.pages, c.pages) << c.name;
        EXPECT_EQ(reaction.registered, c.registered) << c.name;
        EXPECT_EQ(reaction.closeDialog, c.closes) << c.name;
        // A refusal keeps the 40 so that the player can send it again.
        EXPECT_EQ(fresh.bestScore(), c.registered ? 0 : 40) << c.name;
        EXPECT_EQ(fresh.form().resultCode, c.outcome.resultCode) << c.name;
        EXPECT_EQ(fresh.form().message, c.outcome.message) << c.name;
        if (c.registered) {
            // Every registering case also closes the dialog, so its button needs no new text.
            EXPECT_TRUE(reaction.buttonText.empty()) << c.name;
        } else {
            // Never left at "Sending..." without a word.
            EXPECT_EQ(reaction.buttonText, registrationText::tryAgain) << c.name;
            EXPECT_EQ(reaction.notice, refusalNotice(c.outcome)) << c.name;
            EXPECT_NE(reaction.notice, std::to_string(c.outcome.resultCode)) << c.name;
        }
    }
}

TEST_F(ScoreSubmissionTest, ARegistrationKeepsTheNameAndPasswordForTheNextDialog)
{
    finishGame(40);
    send(reply(resultRegistered));
    EXPECT_EQ(submission.form().userName, "eva@example.se");
    EXPECT_EQ(submission.form().password, "pw");
}

TEST_F(ScoreSubmissionTest, AFailedExchangeDoesNotReopenAnOldVersionPage)
{
    finishGame(40);
    // The second number 2 is now in the form. If the failed exchange below left it there, the
    // version page would open again and the dialog would close.
    EXPECT_TRUE(send(reply(2, 2)).closeDialog);
    const SendReaction later = send(failedExchange(resultNoConnection, "refused"));
    EXPECT_TRUE(later.pages.empty());
    EXPECT_FALSE(later.closeDialog);
    EXPECT_EQ(submission.form().replyNumber, replyNumberCurrent);
}

} // namespace
} // namespace vk

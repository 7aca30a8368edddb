// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/score/ScoreSubmission.h"

#include "core/score/RefusalNotice.h"
#include "core/score/RegistrationTexts.h"

namespace vk {

namespace portalPage {
PortalPage home() { return {"/", {}}; }
PortalPage connectionHelp() { return {"/dll/", {}}; }
PortalPage memberRegistration() { return {"/registrera/", {}}; }
PortalPage forgottenPassword(const std::string& userName) { return {"/getpass.asp", {{"mail", userName}}}; }
PortalPage newVersion(std::int32_t version) { return {"/version.asp", {{"gameid", std::to_string(version)}}}; }
} // namespace portalPage

void ScoreSubmission::startUp(const std::optional<std::string>& lastLogin)
{
    best = 0;
    bestTime = 0;
    offered = 0;
    scoreForm = ScoreForm{};
    // A longer stored name than the dialog takes was not written by it; it
    // is left out rather than cut, since a shortened e-mail address would be
    // somebody else's, or nobody's.
    if (lastLogin && lastLogin->size() <= loginUserNameLength)
        scoreForm.userName = *lastLogin;
}

bool ScoreSubmission::checkBestScore(bool gameOver, std::int32_t shownScore, std::int32_t gamePlayTime)
{
    // gameOver stays set until the next game starts, so this sees the same
    // finished game on many passes; the comparisons make it count once.
    if (!gameOver || shownScore <= best)
        return false;
    best = shownScore;
    bestTime = gamePlayTime;
    if (shownScore <= offered)
        return false;
    offered = shownScore;
    return true;
}

std::string ScoreSubmission::loginCaption() const
{
    return registrationText::loginCaptionStart + std::to_string(best) + ")";
}

LoginFocus ScoreSubmission::initialFocus() const
{
    if (scoreForm.userName.empty())
        return LoginFocus::userName;
    if (scoreForm.password.empty())
        return LoginFocus::password;
    return LoginFocus::okButton;
}

SendStart ScoreSubmission::prepareSend(const std::string& userName, const std::string& password,
                                       std::uint32_t lifetimePlayTime)
{
    if (userName.empty() || password.empty())
        return SendStart::ignored;
    // The dialog's fields count characters, the form counts bytes: a name
    // with letters beyond ASCII can fill the field and still not fit.
    if (userName.size() > loginUserNameLength)
        return SendStart::userNameTooLong;
    if (password.size() > loginPasswordLength)
        return SendStart::passwordTooLong;
    scoreForm.userName = userName;
    scoreForm.password = password;
    scoreForm.score = best;
    scoreForm.gameTime = bestTime;
    // Sent as a signed 32-bit number, wrapping as the stored total does.
    scoreForm.lifetimePlayTime = static_cast<std::int32_t>(lifetimePlayTime);
    return SendStart::send;
}

SendReaction ScoreSubmission::finishSend(const ReplyOutcome& outcome)
{
    scoreForm.resultCode = outcome.resultCode;
    scoreForm.message = outcome.message;
    scoreForm.replyNumber = outcome.replyNumber;
    scoreForm.score = 0;

    SendReaction reaction;
    if (outcome.replyNumber > replyNumberCurrent) {
        reaction.pages.push_back(portalPage::newVersion(outcome.replyNumber));
        reaction.closeDialog = true;
    }
    switch (outcome.resultCode) {
    case resultRegistered:
    case resultRegisteredAlso:
        best = 0;
        reaction.registered = true;
        reaction.closeDialog = true;
        return reaction;
    case resultCannotConnect: reaction.pages.push_back(portalPage::connectionHelp()); break;
    case resultNoSuchMember: reaction.pages.push_back(portalPage::memberRegistration()); break;
    case resultWrongPassword: reaction.pages.push_back(portalPage::forgottenPassword(scoreForm.userName)); break;
    default:
        // Our own failure codes and any code the portal may add: the player
        // is told what happened and may try again.
        break;
    }
    reaction.buttonText = registrationText::tryAgain;
    reaction.notice = refusalNotice(outcome);
    return reaction;
}

} // namespace vk

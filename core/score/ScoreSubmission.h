// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The decisions of a score registration, without any window: when a finished
// game offers registration, when the login dialog may open and how it starts,
// what a send carries, and what the dialog does with the portal's answer.
// The program's dialogs show what this decides.

#include "core/score/Reply.h"
#include "core/score/ScoreForm.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vk {

// A page of the portal for the user's browser: a path, and query values that
// the program percent-encodes when it makes the address.
struct PortalPage {
    std::string path;
    std::vector<std::pair<std::string, std::string>> query;
    friend bool operator==(const PortalPage&, const PortalPage&) = default;
};

namespace portalPage {
PortalPage home();
PortalPage connectionHelp();
PortalPage memberRegistration();
PortalPage forgottenPassword(const std::string& userName);
PortalPage newVersion(std::int32_t version);
} // namespace portalPage

enum class LoginFocus { userName, password, okButton };

// What an OK press in the login dialog leads to.
enum class SendStart {
    send,
    // An empty field: the press is ignored, without a word.
    ignored,
    userNameTooLong,
    passwordTooLong,
};

// What the login dialog does once the portal has answered, or the exchange
// has failed.
struct SendReaction {
    // To be opened in this order.
    std::vector<PortalPage> pages;
    // The score is registered: the game's score display goes to 0, the player
    // is told so, and the user name is stored as the last login.
    bool registered = false;
    bool closeDialog = false;
    // While the dialog stays open: the OK button's text and a line for the
    // player (the portal's message or what went wrong; may be empty).
    std::string buttonText;
    std::string notice;
};

class ScoreSubmission {
public:
    // The state of a fresh start; the stored login name, when it is one the
    // login dialog could have taken, becomes the user name.
    void startUp(const std::optional<std::string>& lastLogin);

    // Run on every pass of the main loop. True when this finished game beats
    // the best score and every score already offered: the prompt opens.
    bool checkBestScore(bool gameOver, std::int32_t shownScore, std::int32_t gamePlayTime);

    // The registration menu item acts only on the title screen or after game
    // over; the login dialog then opens only for a best score of at least 1.
    static bool registerCommandAccepted(bool onTitleScreen, bool gameOver) { return onTitleScreen || gameOver; }
    bool loginMayOpen() const { return best >= 1; }

    std::string loginCaption() const;
    LoginFocus initialFocus() const;

    // OK pressed with these fields. On send, the form holds what is to go.
    SendStart prepareSend(const std::string& userName, const std::string& password, std::uint32_t lifetimePlayTime);
    // Takes the outcome of the send into the form and decides the reaction.
    SendReaction finishSend(const ReplyOutcome& outcome);

    std::int32_t bestScore() const { return best; }
    std::int32_t bestGameTime() const { return bestTime; }
    std::int32_t highestOffered() const { return offered; }
    const ScoreForm& form() const { return scoreForm; }

private:
    std::int32_t best = 0;
    std::int32_t bestTime = 0;
    std::int32_t offered = 0;
    ScoreForm scoreForm;
};

} // namespace vk

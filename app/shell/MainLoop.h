// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one loop, on one thread: a game tick, a pass of the window,
// the chosen menu command, the dialogs that were asked for, and F1.
// A modal dialog runs inside a pass, so no tick happens while it is open;
// while a menu is open the passes only keep the window alive.

#include "core/score/ScoreSubmission.h"

#include "app/shell/LoginSession.h"
#include "app/shell/PlayedGames.h"
#include "app/shell/ProofUploads.h"
#include "app/shell/WebPages.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace vk {

class Clock;
class Game;
class MainWindow;
class SettingsStore;

inline constexpr const char* playTimeSetting = "time";
inline constexpr const char* instructionsShownSetting = "hasDisplayedInstructions";
inline constexpr const char* lastLoginSetting = "lastLogin";

// The modal dialogs of the program; each returns when its dialog has closed.
class ProgramDialogs {
public:
    virtual ~ProgramDialogs() = default;
    virtual void showText(int selector) = 0;
    // The registration prompt: true when the player said yes.
    virtual bool askToRegister() = 0;
    virtual void showLogin(LoginSession& session) = 0;
    // A web address that no browser took, for the player to open by hand.
    virtual void showAddress(const std::string& address) = 0;
};

// The modal dialogs asked for and not yet opened: each opens at most once a
// pass, in this order, and its request is dropped when it has closed.
struct DialogRequests {
    bool registerPrompt = false;
    bool login = false;
    bool textDialog = false;
};

// What the program adds around the game's own loop (pause, its own menu,
// the local score table). Without it the loop is the game's alone.
class LoopExtras {
public:
    virtual ~LoopExtras() = default;
    // At the start of a pass: whether the game ticks in it.
    virtual bool gameMayTick() = 0;
    // A command taken from the window; true when it was one of the extras'.
    virtual bool carryOut(std::uint16_t command) = 0;
    // After the commands, before the registration looks at a finished game.
    virtual void afterCommands() = 0;
    // At the end of a pass.
    virtual void afterPass() = 0;
};

class MainLoop {
public:
    struct Parts {
        Game& game;
        MainWindow& window;
        SettingsStore& settings;
        ProgramDialogs& dialogs;
        PageOpener& pages;
        WebSettings web;
        // The play time of every World of this run, in milliseconds.
        std::function<std::uint32_t()> playTime;
        // How a registration measures the machine (for seconds, off the
        // interface thread), and how it reaches the portal.
        std::function<MachineFacts()> measureFacts;
        FormExchange::Options exchange{};
        LoopExtras* extras = nullptr;
        // How a pass waits while a menu holds the game; none: it does not.
        Clock* idle = nullptr;
        // The recorded games, whose best goes to the portal after its
        // registration; none: nothing is uploaded.
        PlayedGames* played = nullptr;
        // Where an upload's failure is told; none: stderr.
        ProofUploads::Log uploadLog{};
    };

    // About a second of ticks.
    static constexpr int passesPerHousekeeping = 25;

    explicit MainLoop(Parts parts);

    // Reads the stored values; at the first start, asks for the rules.
    void startUp();
    // Passes until the window asks to quit (the menu, the close box, a
    // signal to end), then stores the play time and lets the uploads under
    // way finish for a moment.
    void run();
    void pass();
    // Housekeeping that needs no timer of its own (whether the sound device
    // may rest), run at the start of every passesPerHousekeeping-th pass:
    // riding on the tick's own wait, it never wakes the program between two
    // ticks, as a timer of its own would.
    void setHousekeeping(std::function<void()> work) { housekeeping = std::move(work); }

    std::uint32_t storedPlayTime() const { return stored; }
    // This run's play time, with the level in progress.
    std::uint32_t runPlayTime();
    int textSelector() const { return selector; }
    const ScoreSubmission& submission() const { return registration; }
    const DialogRequests& dialogRequests() const { return requests; }
    const ProofUploads& uploads() const { return proofs; }

private:
    void carryOut(std::uint16_t command);
    void openPage(const std::string& address) { parts.pages.open(address); }
    void openPortalPage(const PortalPage& page);
    void afterDialog();
    // True while a menu is open: the pass keeps the window alive and
    // nothing else. Its closing is taken as a dialog's.
    bool heldByMenu();
    void storePlayTime();
    void scoreRegistered(std::int32_t score);

    Parts parts;
    std::uint32_t stored = 0;
    int selector = 0;
    DialogRequests requests;
    ScoreSubmission registration;
    ProofUploads proofs;
    // Whether a tick has been drawn and presented since the start.
    bool pictureShown = false;
    int passesWithoutPicture = 0;
    bool menuWasOpen = false;
    std::function<void()> housekeeping;
    int passesSinceHousekeeping = 0;
};

} // namespace vk

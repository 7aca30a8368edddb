// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/MainLoop.h"

#include "core/engine/Game.h"
#include "core/seams/Clock.h"

#include "platform/qt/MainWindow.h"

#include "app/shell/MenuBar.h"
#include "app/shell/SettingsStore.h"

namespace vk {

namespace {
// The World stands still for this many ticks after a dialog, so that the key
// that closed it does not act in the game.
constexpr std::uint32_t holdAfterDialog = 3;
// A game too slow to draw any tick, or a window system that never shows the
// window, still gets its dialog, after a second.
constexpr int passesBeforeDialogRegardless = 25;
// How long a pass waits while a menu is open: the program stays idle, but
// the menu answers at once.
constexpr std::uint32_t menuPassPeriod = 10; // milliseconds
// A registration just before the program ends still gets its game sent,
// unless the portal is slow.
constexpr std::chrono::milliseconds uploadGraceAtEnd{3000};
} // namespace

MainLoop::MainLoop(Parts loopParts)
    : parts(std::move(loopParts)), proofs(parts.web.server, parts.exchange, parts.uploadLog)
{}

void MainLoop::startUp()
{
    SettingsStore& settings = parts.settings;
    stored = settings.readInt(playTimeSetting);
    selector = 0;
    if (settings.readInt(instructionsShownSetting) == 0) {
        requests.textDialog = true;
        settings.writeInt(instructionsShownSetting, 1);
    }
    registration.startUp(settings.readString(lastLoginSetting));
}

void MainLoop::run()
{
    while (!parts.window.isQuitRequested())
        pass();
    storePlayTime();
    proofs.finish(uploadGraceAtEnd);
}

std::uint32_t MainLoop::runPlayTime()
{
    // Wraps at 2^32 milliseconds like the stored value itself.
    return parts.playTime() + parts.game.currentWorld().playTimeInProgress();
}

void MainLoop::storePlayTime()
{
    // However the program is left in order, this run's play counts: the
    // menu's Quit, the close box and Alt-F4, a signal to end.
    parts.settings.writeInt(playTimeSetting, stored + runPlayTime());
}

void MainLoop::afterDialog()
{
    // The ticks that the dialog held up are dropped, not run.
    parts.game.resync();
    parts.game.currentWorld().hold(holdAfterDialog);
}

void MainLoop::openPortalPage(const PortalPage& page)
{
    openPage(portalAddress(parts.web.server, page.path, page.query));
}

void MainLoop::scoreRegistered(std::int32_t score)
{
    parts.game.currentWorld().clearScore();
    const ScoreForm& form = registration.form();
    parts.settings.writeString(lastLoginSetting, form.userName);
    if (parts.played == nullptr)
        return;
    // The form's answer stands whatever becomes of the upload.
    const RegisteredRun run{score, form.gameTime, form.userName, form.password};
    std::string why;
    if (const auto recording = parts.played->bestGameRecording(why))
        proofs.send(run, *recording);
    else
        proofs.noRecording(run, why);
}

bool MainLoop::heldByMenu()
{
    if (!parts.window.menuOpen()) {
        if (menuWasOpen) {
            menuWasOpen = false;
            // The ticks the menu held up are dropped, and the key that
            // closed it (Return, Escape, a click) does not act in the game;
            // a recorded game keeps the hold as a dialog's.
            afterDialog();
        }
        return false;
    }
    menuWasOpen = true;
    parts.window.pump();
    if (parts.idle != nullptr)
        parts.idle->sleep(menuPassPeriod);
    return true;
}

void MainLoop::pass()
{
    if (housekeeping && ++passesSinceHousekeeping >= passesPerHousekeeping) {
        passesSinceHousekeeping = 0;
        housekeeping();
    }
    if (heldByMenu())
        return;
    Game& game = parts.game;
    LoopExtras* extras = parts.extras;
    if (extras == nullptr || extras->gameMayTick()) {
        game.tick();
        if (game.lastTickDrawn())
            parts.window.latency().pictureDrawn(LatencyProbe::now());
    }
    parts.window.pump();
    const std::uint16_t command = parts.window.takeCommand();
    if (extras == nullptr || !extras->carryOut(command))
        carryOut(command);
    if (extras != nullptr)
        extras->afterCommands();
    if ((game.lastTickDrawn() && parts.window.isOnScreen()) || ++passesWithoutPicture >= passesBeforeDialogRegardless)
        pictureShown = true;

    // A replayed demo is an editable file, not a game played here.
    const TickedWorld& world = game.currentWorld();
    const std::int32_t bestBefore = registration.bestScore();
    if (!world.isReplay() &&
        registration.checkBestScore(game.gameOver, world.shownScore(), static_cast<std::int32_t>(world.gamePlayTime())))
        requests.registerPrompt = true;
    // The recording that proves the best score is this game's.
    if (registration.bestScore() != bestBefore && parts.played != nullptr)
        parts.played->bestScoreSet();

    // A request to end, while a dialog was open, opens no further one.
    const auto ending = [this] { return parts.window.isQuitRequested(); };
    if (requests.registerPrompt) {
        if (!ending()) {
            if (parts.dialogs.askToRegister())
                requests.login = true;
            afterDialog();
        }
        requests.registerPrompt = false;
    }
    if (requests.login) {
        if (registration.loginMayOpen() && !ending()) {
            // Nothing but the registration itself changes the best score
            // while the dialog is open; the form's score is gone after it.
            const std::int32_t offered = registration.bestScore();
            LoginSession session{registration,
                                 scorePostAddress(parts.web.server),
                                 parts.exchange,
                                 parts.measureFacts,
                                 [this] { return stored + runPlayTime(); },
                                 [this](const PortalPage& page) { openPortalPage(page); },
                                 [this, offered] { scoreRegistered(offered); }};
            parts.dialogs.showLogin(session);
            afterDialog();
        }
        requests.login = false;
    }
    if (const auto failed = parts.pages.takeFailedAddress()) {
        if (!ending()) {
            parts.dialogs.showAddress(*failed);
            afterDialog();
        }
    }
    // The first start's rules open once the window shows the title: a
    // dialog over a window that was never drawn leaves it blank behind.
    if (requests.textDialog && pictureShown) {
        if (!ending()) {
            parts.dialogs.showText(selector);
            afterDialog();
        }
        requests.textDialog = false;
    }
    if (parts.window.keys().isDown(Key::F1))
        game.newGameRequested = true;
    if (extras != nullptr)
        extras->afterPass();
}

void MainLoop::carryOut(std::uint16_t id)
{
    Game& game = parts.game;
    switch (id) {
    case command::newGame: game.newGameRequested = true; break;
    case command::gameRules:
        selector = 0;
        requests.textDialog = true;
        break;
    case command::competitionRules:
        selector = 1;
        requests.textDialog = true;
        break;
    case command::aboutSwedish:
        selector = 2;
        requests.textDialog = true;
        break;
    case command::aboutEnglish:
        selector = 3;
        requests.textDialog = true;
        break;
    case command::howToPlay:
        selector = 4;
        requests.textDialog = true;
        break;
    case command::registerScore:
        if (ScoreSubmission::registerCommandAccepted(game.currentWorld().showsTitle(), game.gameOver))
            requests.login = true;
        break;
    case command::portalPage: openPortalPage(portalPage::home()); break;
    case command::sponsorPage: openPage(parts.web.sponsorPage); break;
    case command::challengeFriends: openPage(portalAddress(parts.web.server, "/useradm/challenge/")); break;
    case command::quit:
        // The play time is stored as the loop ends.
        parts.window.requestQuit();
        break;
    default: // 0 (no command), the spacers, and anything unknown
        break;
    }
}

} // namespace vk

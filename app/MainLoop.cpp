#include "app/MainLoop.h"

#include "engine/Game.h"
#include "window/MainWindow.h"
#include "app/MenuBar.h"
#include "app/SettingsStore.h"

namespace vk {

namespace {
// The World stands still for this many ticks after a dialog, so that the key
// that closed it does not act in the game.
constexpr std::uint32_t holdAfterDialog = 3;
constexpr std::int32_t titlePhase = 0;
} // namespace

std::string userNameFromLogin(const std::optional<std::string>& stored)
{
    if (!stored || stored->size() > maxUserNameLength)
        return {};
    return *stored;
}

MainLoop::MainLoop(Parts loopParts) : parts(std::move(loopParts)) {}

void MainLoop::startUp()
{
    SettingsStore& settings = parts.settings;
    stored = settings.readInt(playTimeSetting);
    selector = 0;
    if (settings.readInt(instructionsShownSetting) == 0) {
        parts.game.textDialogRequested = true;
        settings.writeInt(instructionsShownSetting, 1);
    }
    loginName = userNameFromLogin(settings.readString(lastLoginSetting));
}

void MainLoop::run()
{
    while (!parts.window.isQuitRequested())
        pass();
}

void MainLoop::pass()
{
    Game& game = parts.game;
    game.tick();
    parts.window.pump();
    carryOut(parts.window.takeCommand());

    // The registration prompt and the login dialog belong to the score
    // registration, which is not part of the program yet: their requests are
    // dropped without a dialog.
    game.registerPromptRequested = false;
    game.loginRequested = false;

    if (game.textDialogRequested) {
        parts.dialogs.showText(selector);
        // The ticks that the dialog held up are dropped, not run.
        game.resync();
        game.textDialogRequested = false;
        game.currentWorld().hold(holdAfterDialog);
    }
    if (parts.window.keys().isDown(Key::F1))
        game.newGameRequested = true;
}

void MainLoop::carryOut(std::uint16_t id)
{
    Game& game = parts.game;
    switch (id) {
    case command::newGame: game.newGameRequested = true; break;
    case command::gameRules: selector = 0; game.textDialogRequested = true; break;
    case command::competitionRules: selector = 1; game.textDialogRequested = true; break;
    case command::aboutSwedish: selector = 2; game.textDialogRequested = true; break;
    case command::aboutEnglish: selector = 3; game.textDialogRequested = true; break;
    case command::howToPlay: selector = 4; game.textDialogRequested = true; break;
    case command::registerScore:
        if (game.currentWorld().currentPhase() == titlePhase || game.gameOver)
            game.loginRequested = true;
        break;
    case command::portalPage: openPage(portalAddress(parts.web.server, "/")); break;
    case command::sponsorPage: openPage(parts.web.sponsorPage); break;
    case command::challengeFriends: openPage(portalAddress(parts.web.server, "/useradm/challenge/")); break;
    case command::quit:
        // Only a quit through the menu adds this run's play time; the sum
        // wraps at 2^32 milliseconds like the stored value itself.
        parts.settings.writeInt(playTimeSetting, stored + parts.playTime());
        parts.window.requestQuit();
        break;
    default: // 0 (no command), the spacers, and anything unknown
        break;
    }
}

} // namespace vk

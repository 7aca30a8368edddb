// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/LocalScores.h"

#include "core/engine/Game.h"

#include "app/shell/DataFolder.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/StoredValues.h"

namespace vk {

// Keeps the table in memory in `current` and mirrors it to a file when `writable` allows. The file
// is read on the first offer() or show() if load() has not run by then. An offered game is placed,
// named, entered, saved and shown, in that order. When the file must not be touched, or there is
// no path, the table still works in memory until the program ends.
std::filesystem::path LocalScores::defaultPath()
{
    const std::filesystem::path folder = dataFolder();
    return folder.empty() ? std::filesystem::path() : folder / fileName;
}

LocalScores::LocalScores(std::filesystem::path file, SettingsStore& store, ScoreTableDialogs& shown)
    : path(std::move(file)), settings(store), dialogs(shown)
{}

void LocalScores::load()
{
    // Set before reading, so that a file that fails is neither read again nor reported again by
    // later offers.
    loaded = true;
    if (path.empty()) {
        // No home folder: the table lives for this run only.
        writable = false;
        return;
    }
    LoadedScoreTable read = loadScoreTable(path);
    // Taken over in every state; the state only decides what the player is told and whether saving
    // is allowed.
    current = std::move(read.table);
    switch (read.state) {
    case ScoreFileState::missing:
    case ScoreFileState::loaded: break;
    // `writable` stays true here: the old file is kept under another name, so a new table may be
    // saved at the path.
    case ScoreFileState::setAside:
        dialogs.tell("Topplistan gick inte att läsa och har sparats undan som " + read.setAsidePath.string() +
                     "; en ny lista börjar./The table of best games could not be read (" + read.problem +
                     ") and was kept as " + read.setAsidePath.string() + "; a new table begins.");
        break;
    case ScoreFileState::newer:
        writable = false;
        dialogs.tell("Topplistan sparades av en nyare version av spelet och lämnas orörd; den här versionen sparar "
                     "inga nya resultat i den./The table of best games was saved by a newer version of the game and "
                     "is left as it is: this version keeps no new games in it.");
        break;
    case ScoreFileState::unreadable:
        writable = false;
        dialogs.tell("Topplistan " + path.string() + " gick inte att läsa och lämnas orörd./The table of best games " +
                     path.string() + " could not be read and is left as it is.");
        break;
    }
}

bool LocalScores::offer(const TickedWorld& world, const std::string& date)
{
    if (!loaded)
        load();
    const std::int32_t score = world.shownScore();
    // Asked before any dialog, so that a game outside the table ends here without troubling the
    // player.
    const std::optional<std::size_t> place = current.placeFor(score);
    if (!place)
        return false;
    const std::string suggested = settings.readString(setting::lastScoreName).value_or("");
    // Declining to give a name does not keep the game out: it is entered with the name made from
    // an empty text.
    const std::optional<std::string> typed = dialogs.askName(suggested, *place, score);
    GameRecord game{score,
                    world.shownLevel(),
                    world.chosenCharacter(),
                    world.gamePlayTime(),
                    date,
                    ScoreTable::keptName(typed.value_or(""))};
    // An empty or declined name leaves the remembered one in place as the next suggestion.
    if (typed && !game.name.empty())
        settings.writeString(setting::lastScoreName, game.name);
    const std::optional<std::size_t> entered = current.enter(game);
    // The order matters: with `writable` false no save is tried, and so no failure is reported. A
    // failed save still leaves the game in the table shown below.
    if (writable && !saveScoreTable(path, current))
        dialogs.tell("Topplistan kunde inte sparas i " + path.string() +
                     "./The table of best games could not be saved "
                     "in " +
                     path.string() + ".");
    dialogs.showTable(current, entered);
    return true;
}

void LocalScores::show()
{
    if (!loaded)
        load();
    // No game is marked, as none has just been entered.
    dialogs.showTable(current, std::nullopt);
}

} // namespace vk

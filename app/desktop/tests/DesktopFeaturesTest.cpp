// SPDX-License-Identifier: GPL-3.0-or-later
// The additions in the running loop: keys and menu items of the View menu,
// and the window's state, with a world that only counts its ticks.

#include "app/desktop/DesktopFeatures.h"

#include "core/engine/Game.h"

#include "platform/qt/MainWindow.h"
#include "platform/qt/PictureView.h"
#include "platform/qt/testing/QtTestApp.h"

#include "app/desktop/LocalScores.h"
#include "app/desktop/ViewMenu.h"
#include "app/desktop/WindowMemory.h"
#include "app/shell/GameInput.h"
#include "app/shell/MenuBar.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/StoredValues.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace vk {
namespace {

// Runs the real loop, window, menus and settings around a world that does no more than count its
// ticks. The world holds references to the fixture's numbers, so a test can end a game or change
// its score from outside and compare ticks before and after. Keys and menu items are sent as a
// player would cause them, loop.pass() then carries them out one pass at a time, and dialogs and
// pages are replaced by types that record or do nothing. Since a command and a pause may take
// effect in different passes, the number of passes in a test is part of what it checks.
class TickCounter final : public TickedWorld {
public:
    TickCounter(int& into, std::int32_t& finalScore, bool& over) : ticks(into), score(finalScore), ended(over) {}
    void preTick() override { ++ticks; }
    std::int32_t shownScore() const override { return score; }
    std::int32_t shownLevel() const override { return 3; }
    void render() override {}
    bool isFinished() const override { return ended; }
    // hold(2) freezes the world until updatePhase has been called twice; further calls leave the
    // count at 0, which keeps the unsigned number from wrapping.
    bool isFrozen() const override { return held > 0; }
    bool showsTitle() const override { return true; }
    void hold(std::uint32_t n) override { held = n; }
    void updatePhase() override
    {
        if (held > 0)
            --held;
    }

private:
    // References, not copies: the game may make a new world, and that one must go on with the same
    // counter and the same switches.
    int& ticks;
    std::int32_t& score;
    bool& ended;
    std::uint32_t held = 0;
};

// Answers every question for a name with "Tester" and keeps what it was asked and shown, so a test
// can count the dialogs without one opening.
struct RecordedScoreDialogs final : ScoreTableDialogs {
    std::optional<std::string> askName(const std::string& suggested, std::size_t, std::int32_t) override
    {
        asked.push_back(suggested);
        return std::string("Tester");
    }
    void showTable(const ScoreTable& table, std::optional<std::size_t> highlight) override
    {
        // Kept as it came: an index is the row to mark, nullopt a table shown with nothing marked.
        shown.push_back(highlight);
        games = table.games().size();
    }
    void tell(const std::string& message) override { told.push_back(message); }
    std::vector<std::string> asked;
    std::vector<std::optional<std::size_t>> shown;
    std::vector<std::string> told;
    std::size_t games = 0;
};

// Only there because the loop needs dialogs and pages; they do nothing, and the registration
// question is answered with no.
struct NoDialogs final : ProgramDialogs {
    void showText(int) override {}
    bool askToRegister() override { return false; }
    void showLogin(LoginSession&) override {}
    void showAddress(const std::string&) override {}
};
struct NoPages final : PageOpener {
    void open(const std::string&) override {}
    std::optional<std::string> takeFailedAddress() override { return std::nullopt; }
};

// Members are built in the order they are declared, and the fixture relies on it. The features
// come after everything they are handed, the two vectors included, and the loop after the
// features. At the end they are destroyed the other way round, the loop first.
class DesktopFeaturesTest : public testing::WithQtApp, public ::testing::Test {
protected:
    QTemporaryDir folder;
    SettingsStore settings;
    MainWindow window;
    GameInput input;
    // Time comes from this clock and not from the computer's.
    VirtualClock clock{1000};
    int ticks = 0;
    std::int32_t finalScore = 0;
    bool gameEnded = false;
    // Gives the game a way to make a world instead of a finished one, so a new game can get a
    // fresh TickCounter on the same numbers.
    Game game{clock, [this](Game&) { return std::make_unique<TickCounter>(ticks, finalScore, gameEnded); }};
    RecordedScoreDialogs scoreDialogs;
    LocalScores scores{std::filesystem::path(folder.path().toStdString()) / "data" / "scores.txt", settings,
                       scoreDialogs};
    NoDialogs dialogs;
    NoPages pages;
    std::vector<int> volumes;
    std::vector<bool> holds;
    // Calling makeFeatures from an initializer is what prepares the store and the window before
    // the loop below is built, whose web settings are read from that store.
    std::unique_ptr<DesktopFeatures> ownedFeatures = makeFeatures();
    std::unique_ptr<MainLoop> ownedLoop = std::make_unique<MainLoop>(MainLoop::Parts{
        game, window, settings, dialogs, pages, readWebSettings(settings), [] { return std::uint32_t{0}; },
        [] { return MachineFacts{}; }, FormExchange::Options{}, ownedFeatures.get()});

    std::unique_ptr<DesktopFeatures> makeFeatures()
    {
        // Before the store is opened, because QSettings uses the path only for objects created
        // later.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        settings.open("DesktopFeaturesTest", "Store");
        settings.writeInt("hasDisplayedInstructions", 1);
        input.addSource(&window.keys());
        // The game's menus must be in the bar before the features are made: the View menu is added
        // behind them, and viewItem looks for it as the last title.
        installMenuBar(window, menuBarEntries("localhost:8447"));
        window.create();
        return std::make_unique<DesktopFeatures>(DesktopFeatures::Parts{
            game, window, settings, input, clock, [this](int v) { volumes.push_back(v); },
            [this](bool h) { holds.push_back(h); }, &scores, [] { return std::string("2026-12-21T01:35:00Z"); }});
    }

    // Sent to the picture, not to the window, and delivered at once; what the key asks for may
    // still wait for the next pass.
    void press(int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&window.view(), &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&window.view(), &up);
    }

    // Takes the last title of the bar as the View menu and looks only at its direct entries, not
    // in submenus. A number that is not found gives null.
    QAction* viewItem(std::uint16_t id)
    {
        QMenu* view = window.menuBar()->actions().back()->menu();
        for (QAction* a : view->actions())
            if (a->data().toUInt() == id)
                return a;
        return nullptr;
    }

    // Made once the game's menus are there, as the program does.
    DesktopFeatures& features = *ownedFeatures;
    MainLoop& loop = *ownedLoop;
};

TEST_F(DesktopFeaturesTest, TheViewMenuComesAfterTheGamesMenusWhichKeepTheirItems)
{
    const auto tops = window.menuBar()->actions();
    // Six titles of the game and the View menu. The counts of items in the first and the sixth
    // show that the additions went into a menu of their own.
    ASSERT_EQ(tops.size(), 7);
    EXPECT_EQ(tops[0]->text(), "Spel");
    EXPECT_EQ(tops[5]->text(), "In English");
    EXPECT_EQ(tops[6]->text(), QString::fromUtf8(viewMenuTitle));
    EXPECT_EQ(tops[0]->menu()->actions().size(), 3);
    EXPECT_EQ(tops[5]->menu()->actions().size(), 5);
    // Every item is a Swedish/English pair or a scale.
    for (const ViewItem& item : viewMenuItems()) {
        // Entries with id 0 carry no command, and a scale reads the same in both languages, so
        // neither needs the slash between two texts.
        if (item.id != 0 && !isFactor(item.id)) {
            EXPECT_NE(item.text.find('/'), std::string::npos) << item.text;
        }
    }
}

// Every item of every menu, submenus too, carries a command of its own, and
// only the scales' items fall in the scales' range: the loop carries out a
// command by its number, and tries it as a scale first.
TEST_F(DesktopFeaturesTest, EveryMenuItemHasACommandOfItsOwn)
{
    std::map<unsigned, QString> seen;
    // A std::function, since the lambda has to call itself for submenus.
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->menu() != nullptr)
                walk(a->menu());
            const unsigned id = a->data().toUInt();
            if (id == 0)
                continue;
            // emplace does not replace an entry that is there: for a number met twice it gives the
            // first one, so the message can name both items.
            const auto [at, fresh] = seen.emplace(id, a->text());
            EXPECT_TRUE(fresh) << id << " is both " << at->second.toStdString() << " and " << a->text().toStdString();
            if (isFactor(static_cast<std::uint16_t>(id))) {
                // 0xD7 is the multiplication sign that a scale's text carries. Another item with a
                // number in that range would be carried out as a change of scale.
                EXPECT_TRUE(a->text().contains(QChar(0xD7))) << a->text().toStdString() << " has a scale's number";
            }
        }
    };
    for (QAction* top : window.menuBar()->actions())
        if (top->menu() != nullptr)
            walk(top->menu());
    // Keeps the test from passing on menus that were empty or not walked.
    EXPECT_GT(seen.size(), 20u);
}

// At the window's own size every title of the bar, the View menu's last,
// is on the bar itself: one that does not fit goes behind the bar's
// overflow button, where a player does not look for it.
TEST_F(DesktopFeaturesTest, EveryTitleOfTheBarFitsAWindowAtItsOwnSize)
{
    window.setScale(1);
    window.show();
    QMenuBar* bar = window.menuBar();
    bar->adjustSize();
    // Narrowed by hand, as the window might otherwise be wider than the picture; the events are
    // then run so that the bar lays out its titles for the new width.
    window.resize(320, window.height());
    QApplication::processEvents();
    // A window that refused to become this narrow would let every title fit and prove nothing, so
    // the test stops there.
    ASSERT_LE(bar->width(), 320);
    for (QAction* top : bar->actions()) {
        // An action that the bar has no room for has an empty rectangle.
        const QRect place = bar->actionGeometry(top);
        EXPECT_FALSE(place.isEmpty()) << top->text().toStdString() << " is behind the overflow button";
        EXPECT_LE(place.right(), bar->width()) << top->text().toStdString();
    }
}

TEST_F(DesktopFeaturesTest, ARightClickOnThePictureOpensTheViewMenu)
{
    QMenu* view = window.menuBar()->actions().back()->menu();
    ASSERT_FALSE(view->isVisible());
    // A context menu event carries the point twice, in the picture's own coordinates and in the
    // screen's.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10), window.view().mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&window.view(), &click);
    EXPECT_TRUE(view->isVisible());
    view->hide();
}

TEST_F(DesktopFeaturesTest, PPausesAtTheNextPassAndAnyKeyGoesOn)
{
    // One pass with the game going, so that the count taken next belongs to a running game.
    loop.pass();
    const int before = ticks;
    // Sent at once here; in the program the key arrives inside a pass, and
    // the pause begins at the start of the next one.
    press(Qt::Key_P);
    loop.pass();
    loop.pass();
    EXPECT_TRUE(features.pause().isPaused());
    // Not one tick in two passes: the pause takes hold before the first of them lets the world
    // tick.
    EXPECT_EQ(ticks, before);
    press(Qt::Key_Left);
    loop.pass();
    EXPECT_FALSE(features.pause().isPaused());
    // The key ends the pause and the same pass ticks already, so exactly one is added.
    EXPECT_EQ(ticks, before + 1);
    // Modifier keys alone do not end a pause.
    press(Qt::Key_P);
    loop.pass();
    press(Qt::Key_Shift);
    loop.pass();
    EXPECT_TRUE(features.pause().isPaused());
}

TEST_F(DesktopFeaturesTest, TheMenuItemPausesAndMinimisingPauses)
{
    loop.pass();
    // The trigger only posts the command. Two passes follow, so that one can take it and the next
    // can begin the pause; the same item then ends the pause in the same way.
    viewItem(command::pause)->trigger();
    loop.pass();
    loop.pass();
    EXPECT_TRUE(features.pause().isPaused());
    viewItem(command::pause)->trigger();
    loop.pass();
    loop.pass();
    EXPECT_FALSE(features.pause().isPaused());

    window.showMinimized();
    loop.pass();
    loop.pass();
    EXPECT_TRUE(features.pause().isPaused());
}

TEST_F(DesktopFeaturesTest, PauseOnFocusLossCanBeSwitchedOffAndIsRemembered)
{
    viewItem(command::pauseOnFocusLoss)->trigger();
    loop.pass();
    EXPECT_FALSE(features.pause().pausesOnFocusLoss());
    // Read with true as the default, so false can only come from a value that was really stored.
    EXPECT_FALSE(readStoredFlag(settings, setting::pauseOnFocusLoss, true));
    window.showMinimized();
    const int before = ticks;
    loop.pass();
    loop.pass();
    EXPECT_FALSE(features.pause().isPaused());
    // Minimised but still running: each of the two passes adds its tick.
    EXPECT_EQ(ticks, before + 2);
}

TEST_F(DesktopFeaturesTest, MMutesWithoutStoppingTheTicksAndTheVolumeStepsApply)
{
    loop.pass();
    press(Qt::Key_M);
    // Counted after the key, so the two passes that follow must give two ticks if muting leaves
    // the game alone.
    const int before = ticks;
    loop.pass();
    loop.pass();
    EXPECT_TRUE(features.sound().isMuted());
    EXPECT_EQ(volumes.back(), 0);
    EXPECT_EQ(ticks, before + 2);
    press(Qt::Key_M);
    // The second volume step is the one at 50. M is pressed first to take the mute away, and the
    // last volume sent must then be 50 and not 0.
    viewItem(command::volumeFirst + 1)->trigger();
    loop.pass();
    EXPECT_EQ(volumes.back(), 50);
    EXPECT_FALSE(features.sound().isMuted());
}

TEST_F(DesktopFeaturesTest, TheSharpFillIsAMenuItemWithACheckMarkAndIsRemembered)
{
    QAction* item = viewItem(command::sharpFill);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    // The check mark is refreshed when the View menu is about to open, so the signal is sent by
    // hand before the mark is read; otherwise an old state would be seen.
    const auto shownChecked = [&] {
        emit window.menuBar()->actions().back()->menu()->aboutToShow();
        return item->isChecked();
    };
    EXPECT_FALSE(shownChecked());
    item->trigger();
    loop.pass();
    EXPECT_EQ(window.view().fill(), PictureView::Fill::Sharp);
    EXPECT_TRUE(shownChecked());
    // The same item goes both ways, and each way is stored: 1 here, 0 after the second choice.
    // Storing only the switching on would bring the fill back at the next start.
    EXPECT_EQ(settings.readInt(setting::windowSharpFill), 1u);
    // Not one of the scales: choosing it leaves the scale and full screen as they are.
    EXPECT_EQ(window.scale(), 1);
    EXPECT_FALSE(window.fullScreen().wanted());
    item->trigger();
    loop.pass();
    EXPECT_EQ(window.view().fill(), PictureView::Fill::WholeFactor);
    EXPECT_FALSE(shownChecked());
    EXPECT_EQ(settings.readInt(setting::windowSharpFill), 0u);
}

TEST_F(DesktopFeaturesTest, AScaleFromTheMenuResizesThePictureAndIsRememberedWithThePlace)
{
    const QSize oneTimes = window.view().size();
    // The scales' numbers begin with factor 1 at factorFirst, so one further on is 2, and the
    // picture must become twice as wide and twice as high.
    viewItem(command::factorFirst + 1)->trigger();
    loop.pass();
    EXPECT_EQ(window.scale(), 2);
    EXPECT_EQ(window.view().size(), oneTimes * 2);
    saveWindow(window, settings);
    EXPECT_EQ(readStoredNumber(settings, setting::windowFactor), 2);
    EXPECT_TRUE(settings.readString(setting::windowScreen).has_value());

    // Back at 2 where it fits; the test's screen may be too small for it,
    // and then at the largest that fits.
    MainWindow next;
    // 0 from the command line means that no scale was asked for, so nothing asked for can fail to
    // fit, even where the stored 2 has to shrink.
    EXPECT_FALSE(restoreWindow(next, settings, 0, false).askedDoesNotFit);
    const ScaleRoom room = next.scaleRoom();
    EXPECT_EQ(next.scale(), factorFits(2, room) ? 2 : fittingFactors(room, 2).back());
    // The command line wins over the stored scale, fitting or not.
    MainWindow chosen;
    // The store still holds 2, so a scale of 3 can only come from the command line. It is kept
    // even when too large, and the result then says that it does not fit.
    const StartScale asked = restoreWindow(chosen, settings, 3, false);
    EXPECT_EQ(chosen.scale(), 3);
    EXPECT_EQ(asked.askedDoesNotFit, !factorFits(3, room));
}

TEST_F(DesktopFeaturesTest, AShownWindowThatDoesNotFitAfterAllBecomesTheLargestThatDoes)
{
    // Larger than any screen a test runs on.
    window.changeScale(largestMenuFactor);
    // The new size may arrive only after events have run, so the test waits until the picture
    // really has it before asking what fits.
    testing::spinUntil([&] { return window.view().size() == window.view().sizeFor(largestMenuFactor); });
    // On a screen large enough for this scale there would be nothing to correct, and the checks
    // below would be meaningless.
    ASSERT_FALSE(window.scaleFits(largestMenuFactor));
    fitShownWindow(window);
    EXPECT_LT(window.scale(), largestMenuFactor);
    EXPECT_TRUE(window.scaleFits(window.scale()));
    // Not just some smaller scale: fittingFactors lists the largest that fits last, and exactly
    // that one must have been chosen.
    EXPECT_EQ(window.scale(), fittingFactors(window.scaleRoom(), largestMenuFactor).back());
}

} // namespace
} // namespace vk

namespace vk {
namespace {

TEST_F(DesktopFeaturesTest, AFinishedGameThatEntersIsNamedKeptAndShownOnce)
{
    loop.pass();
    finalScore = 120;
    gameEnded = true;
    loop.pass(); // the tick that ends the game
    // More passes with the game still ended; each would ask again if the end were not handled just
    // once.
    loop.pass();
    loop.pass();
    EXPECT_EQ(scoreDialogs.asked, std::vector<std::string>{""});
    // The only game in the table is in its first row, so index 0 is marked.
    EXPECT_EQ(scoreDialogs.shown, (std::vector<std::optional<std::size_t>>{0}));
    ASSERT_EQ(scores.table().games().size(), 1u);
    const GameRecord& kept = scores.table().games()[0];
    EXPECT_EQ(kept.score, 120);
    EXPECT_EQ(kept.level, 3);
    EXPECT_EQ(kept.name, "Tester");
    EXPECT_EQ(kept.date, "2026-12-21T01:35:00Z");
    // On disk, and the name is offered next time.
    EXPECT_EQ(
        loadScoreTable(std::filesystem::path(folder.path().toStdString()) / "data" / "scores.txt").table.games().size(),
        1u);
    EXPECT_EQ(settings.readString(setting::lastScoreName), "Tester");

    // A new game that scores nothing enters nothing.
    game.newGameRequested = true;
    // The score and the end are cleared before the pass, because the new world reads the same
    // variables and would otherwise start as a finished game with 120 points.
    finalScore = 0;
    gameEnded = false;
    loop.pass();
    gameEnded = true;
    for (int i = 0; i < 5; ++i)
        loop.pass();
    // Still the one question from the first game, although the second has been over for five
    // passes.
    EXPECT_EQ(scoreDialogs.asked.size(), 1u);
}

TEST_F(DesktopFeaturesTest, TheMenuShowsTheTableWithNothingMarked)
{
    viewItem(command::scoreTable)->trigger();
    loop.pass();
    // Opened from the menu there is no new game to point out, so the table comes with nullopt,
    // where a finished game marks its row.
    EXPECT_EQ(scoreDialogs.shown, (std::vector<std::optional<std::size_t>>{std::nullopt}));
    EXPECT_TRUE(scoreDialogs.told.empty());
}

} // namespace
} // namespace vk

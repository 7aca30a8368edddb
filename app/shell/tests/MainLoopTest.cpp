// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/MainLoop.h"

#include "core/engine/Game.h"
#include "core/score/Reply.h"

#include "platform/qt/MainWindow.h"
#include "platform/qt/PictureView.h"
#include "platform/qt/testing/Gunzip.h"
#include "platform/qt/testing/LoopbackPeer.h"
#include "platform/qt/testing/QtTestApp.h"

#include "app/shell/MenuBar.h"
#include "app/shell/SettingsStore.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace vk {
namespace {

// Runs the real MainLoop, Game and MainWindow against a fake world, fake dialogs and a fake page
// opener, and checks what each pass does. WorldLog is the state they share: a test sets the phase,
// score and times the world reports, and reads back the builds, ticks, draws and holds. It belongs
// to the fixture, so its counts outlast a world that is replaced. A test first prepares settings
// and options, then starts the loop and steps it with pass(). The later fixtures end games to
// bring up the registration dialogs and send recordings to a server on loopback.
struct WorldLog {
    int built = 0;
    int preTicks = 0;
    int renders = 0;
    std::vector<std::uint32_t> holds;
    std::int32_t phase = 0;
    bool replay = false;
    std::int32_t score = 0;
    std::uint32_t gameTime = 0;
    std::uint32_t levelTimeSoFar = 0;
};

// Keeps only a reference to the log, which must outlive it. Since the constructor does the
// counting, built rises by one for each world the Game asks its factory for.
class FakeWorld final : public TickedWorld {
public:
    explicit FakeWorld(WorldLog& into) : log(into) { ++log.built; }
    void preTick() override { ++log.preTicks; }
    void updatePhase() override {}
    void render() override { ++log.renders; }
    bool isFinished() const override { return false; }
    bool isFrozen() const override { return false; }
    // Phase 0 stands for the title screen; the tests use 1 for between levels and 2 for play.
    bool showsTitle() const override { return log.phase == 0; }
    void hold(std::uint32_t ticks) override { log.holds.push_back(ticks); }
    std::int32_t shownScore() const override { return log.score; }
    void clearScore() override { log.score = 0; }
    std::uint32_t gamePlayTime() const override { return log.gameTime; }
    std::uint32_t playTimeInProgress() const override { return log.levelTimeSoFar; }
    bool isReplay() const override { return log.replay; }

private:
    WorldLog& log;
};

// Each call returns at once instead of waiting for a user. What would happen during an open dialog
// is put in a hook, which runs inside the call, so the main loop is stopped there as it would be
// by a real dialog.
struct FakeDialogs final : ProgramDialogs {
    void showText(int selector) override
    {
        shown.push_back(selector);
        if (whileOpen)
            whileOpen();
    }
    bool askToRegister() override
    {
        ++prompts;
        if (whileOpen)
            whileOpen();
        // Read after the hook has run, so a hook may still change the answer.
        return answerYes;
    }
    void showLogin(LoginSession& session) override
    {
        // The caption is taken before the hook runs, because the hook can register the score and
        // the caption shows the best score as it was when the dialog opened.
        loginCaptions.push_back(session.submission.loginCaption());
        lastLifetimePlayTime = session.lifetimePlayTime();
        if (whileLoginOpen)
            whileLoginOpen(session);
    }
    void showAddress(const std::string& address) override { addresses.push_back(address); }
    std::vector<int> shown;
    std::vector<std::string> addresses;
    std::function<void()> whileOpen;
    int prompts = 0;
    bool answerYes = false;
    std::vector<std::string> loginCaptions;
    std::uint32_t lastLifetimePlayTime = 0;
    std::function<void(LoginSession&)> whileLoginOpen;
};

struct FakePages final : PageOpener {
    void open(const std::string& address) override
    {
        // An address counts as opened even when no browser takes it; noBrowser additionally queues
        // it as failed. Tests can therefore check the request and its failure separately.
        opened.push_back(address);
        if (noBrowser)
            failed.push_back(address);
    }
    std::optional<std::string> takeFailedAddress() override
    {
        if (failed.empty())
            return std::nullopt;
        // Hands out the oldest failure and forgets it, so an address is reported once. The copy is
        // needed because erase destroys the element.
        std::string first = failed.front();
        failed.erase(failed.begin());
        return first;
    }
    std::vector<std::string> opened;
    std::vector<std::string> failed;
    bool noBrowser = false;
};

class MainLoopTest : public testing::WithQtApp, public ::testing::Test {
protected:
    MainLoopTest()
    {
        // setPath affects only QSettings objects made after it, so it has to come before the store
        // is opened. The settings then lie in the temporary folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        settings.open();
        installMenuBar(window, menuBarEntries("localhost:8447"));
        window.create();
    }

    // Builds the loop on the first call and returns the same one afterwards. The server settings
    // are read at that moment, and exchange, played and uploadLog are passed in then, so a test
    // sets them before its first call. To start again as a new run would, a test resets mainLoop
    // and calls this once more. The play time is different: it is asked for through a function and
    // may change at any time.
    MainLoop& loop()
    {
        if (!mainLoop) {
            WebSettings web = readWebSettings(settings);
            mainLoop = std::make_unique<MainLoop>(
                MainLoop::Parts{game, window, settings, dialogs, pages, web, [this] { return playTime; },
                                [] { return MachineFacts{}; }, exchange, nullptr, &clock, played, uploadLog});
            mainLoop->setHousekeeping([this] { ++housekeepingRuns; });
        }
        return *mainLoop;
    }

    // Starts as a second run would: the rules were shown once already.
    void startAsReturningPlayer()
    {
        // Has to be stored before startUp, which otherwise finds a first start and asks for the
        // rules.
        settings.writeInt("hasDisplayedInstructions", 1);
        loop().startUp();
    }

    // Chooses a menu item by its text, as a click would.
    void choose(const QString& text)
    {
        for (QAction* top : window.menuBar()->actions()) {
            // An entry of the bar without a popup is a command in itself. The others are searched
            // item by item, and the first match ends the search, so one call triggers one action
            // at most.
            if (top->menu() == nullptr) {
                if (top->text() == text) {
                    top->trigger();
                    return;
                }
                continue;
            }
            for (QAction* item : top->menu()->actions())
                if (item->text() == text) {
                    item->trigger();
                    return;
                }
        }
        FAIL() << "no menu item " << text.toStdString();
    }

    void sendKey(QEvent::Type type, int key)
    {
        QKeyEvent event(type, key, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the next pass finds it without the
        // event loop having to run first.
        QApplication::sendEvent(&window.view(), &event);
    }

    QTemporaryDir folder;
    SettingsStore settings;
    MainWindow window;
    VirtualClock clock{1000};
    WorldLog log;
    Game game{clock, [this](Game&) { return std::make_unique<FakeWorld>(log); }};
    FakeDialogs dialogs;
    FakePages pages;
    std::uint32_t playTime = 0;
    int housekeepingRuns = 0;
    FormExchange::Options exchange{};
    PlayedGames* played = nullptr;
    ProofUploads::Log uploadLog;
    // Declared last so that it is destroyed first, while the game, window, settings and fakes it
    // was given still exist.
    std::unique_ptr<MainLoop> mainLoop;
};

TEST_F(MainLoopTest, TheFirstStartShowsTheSwedishRulesByThemselves)
{
    loop().startUp();
    EXPECT_EQ(settings.readInt("hasDisplayedInstructions"), 1u);
    // The first tick is due at once and is not drawn: the dialog waits for
    // a picture behind it.
    int rendersWhenOpened = -1;
    // Notes how many pictures had been drawn at the moment the dialog opened; 1 is expected below,
    // and -1 would mean that it never opened.
    dialogs.whileOpen = [&] { rendersWhenOpened = log.renders; };
    loop().pass();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(loop().dialogRequests().textDialog);
    loop().pass();
    EXPECT_EQ(dialogs.shown, std::vector<int>{0});
    EXPECT_EQ(rendersWhenOpened, 1);
    EXPECT_FALSE(loop().dialogRequests().textDialog);
    EXPECT_EQ(log.holds, std::vector<std::uint32_t>{3});
    loop().pass();
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(MainLoopTest, AGameThatDrawsNothingStillGetsItsRulesAfterASecond)
{
    loop().startUp();
    // Every tick late: the clock jumps past the next due time before each.
    int passes = 0;
    // No tick is drawn here, so the dialog cannot wait for a picture for ever: it opens on the
    // 25th pass. The limit of 100 only ends the test if it never comes.
    while (dialogs.shown.empty() && passes < 100) {
        clock.advance(1000);
        loop().pass();
        ++passes;
    }
    EXPECT_EQ(log.renders, 0);
    EXPECT_EQ(passes, 25);
    EXPECT_EQ(dialogs.shown, std::vector<int>{0});
}

TEST_F(MainLoopTest, ALaterStartShowsNoDialog)
{
    startAsReturningPlayer();
    loop().pass();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(log.holds.empty());
}

TEST_F(MainLoopTest, EachTextCommandShowsItsTextAndHoldsTheWorld)
{
    startAsReturningPlayer();
    // Two passes, since the first tick is not drawn and a text dialog waits for a picture. After
    // them each command's dialog opens in the very pass that follows it.
    loop().pass();
    loop().pass();
    const struct {
        const char* item;
        int selector;
    } cases[] = {{"Spelregler", 0}, {"Tävlingsregler", 1}, {"Om Kavlo", 2}, {"About Kavlo", 3}, {"How to play", 4}};
    for (const auto& c : cases) {
        dialogs.shown.clear();
        log.holds.clear();
        choose(QString::fromUtf8(c.item));
        loop().pass();
        EXPECT_EQ(dialogs.shown, std::vector<int>{c.selector}) << c.item;
        EXPECT_EQ(loop().textSelector(), c.selector);
        EXPECT_EQ(log.holds, std::vector<std::uint32_t>{3}) << c.item;
    }
}

TEST_F(MainLoopTest, NewGameFromEitherMenuRebuildsTheWorldAtTheNextTick)
{
    startAsReturningPlayer();
    loop().pass();
    for (const char* item : {"Starta nytt spel (F1)", "New Game ( F1)"}) {
        const int before = log.built;
        choose(item);
        // The request is raised in this pass but its tick does not act on it, so the old world
        // still stands. The tick of the second pass builds the new one and lowers the request.
        loop().pass();
        EXPECT_TRUE(game.newGameRequested);
        EXPECT_EQ(log.built, before);
        loop().pass();
        EXPECT_EQ(log.built, before + 1) << item;
        EXPECT_FALSE(game.newGameRequested);
    }
}

TEST_F(MainLoopTest, F1HeldAsksForANewGameOnEveryPass)
{
    startAsReturningPlayer();
    loop().pass();
    sendKey(QEvent::KeyPress, Qt::Key_F1);
    loop().pass();
    EXPECT_TRUE(game.newGameRequested);
    const int before = log.built;
    // The request is already up from the pass before. This pass builds a world and, with F1 still
    // down, asks again; the next does the same, which gives before + 2.
    loop().pass();
    loop().pass();
    EXPECT_EQ(log.built, before + 2);
    sendKey(QEvent::KeyRelease, Qt::Key_F1);
    // One request is left over from the last pass with the key down, so this pass builds the third
    // world. The pass after it builds none.
    loop().pass();
    loop().pass();
    EXPECT_EQ(log.built, before + 3);
}

TEST_F(MainLoopTest, QuitAddsThisRunsPlayTimeToTheStoredTime)
{
    const struct {
        // The sum is kept in 32 bits and wraps: 4294967000 + 1000 is 4294968000, less 4294967296
        // leaves 704.
        std::uint32_t stored, played, expected;
    } cases[] = {{0, 0, 0}, {1000, 2500, 3500}, {4294967000u, 1000, 704}};
    for (const auto& c : cases) {
        settings.writeInt("time", c.stored);
        // A new loop is needed for each case, so that the stored time just written is read as it
        // would be at the start of a run.
        mainLoop.reset();
        startAsReturningPlayer();
        EXPECT_EQ(loop().storedPlayTime(), c.stored);
        playTime = c.played;
        choose("Avsluta (Alt-F4)");
        loop().run(); // one pass: the command asks to quit
        EXPECT_TRUE(window.isQuitRequested());
        EXPECT_EQ(settings.readInt("time"), c.expected) << c.stored << " + " << c.played;
    }
}

TEST_F(MainLoopTest, ClosingTheWindowStoresThePlayTimeWithTheLevelInProgress)
{
    settings.writeInt("time", 1000);
    startAsReturningPlayer();
    playTime = 5000;
    // Time in a level not yet ended is added on its own: 1000 stored + 5000 played + 700 in
    // progress make the 6700 expected below.
    log.levelTimeSoFar = 700;
    window.close();
    loop().run(); // returns: the close asked to quit
    EXPECT_TRUE(window.isQuitRequested());
    EXPECT_EQ(settings.readInt("time"), 6700u);
}

TEST_F(MainLoopTest, WebCommandsOpenTheirPages)
{
    startAsReturningPlayer();
    for (const char* item :
         {"Surfa till Kavlosajten", "Visit localhost:8447", "Utmana dina vänner", "Läs mer om 447447"}) {
        choose(QString::fromUtf8(item));
        loop().pass();
    }
    EXPECT_EQ(pages.opened,
              (std::vector<std::string>{"http://localhost:8447/", "http://localhost:8447/",
                                        "http://localhost:8447/useradm/challenge/", "http://localhost:8447/447447/"}));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(dialogs.addresses.empty());
}

TEST_F(MainLoopTest, AnAddressNoBrowserTookIsShownAndTheGameHeldAfterIt)
{
    startAsReturningPlayer();
    // The page is still asked for, but its address comes back as failed and is shown in the same
    // pass, with the hold of 3 ticks that the text dialogs get too.
    pages.noBrowser = true;
    choose(QString::fromUtf8("Läs mer om 447447"));
    loop().pass();
    EXPECT_EQ(dialogs.addresses, std::vector<std::string>{"http://localhost:8447/447447/"});
    EXPECT_EQ(log.holds, std::vector<std::uint32_t>{3});
    // Once: the next pass has nothing to show.
    loop().pass();
    EXPECT_EQ(dialogs.addresses.size(), 1u);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainLoopTest, SpacersAndRegistrationChangeNothing)
{
    startAsReturningPlayer();
    loop().pass();
    const int before = log.built;
    // No game has ended, so there is no best score and the register commands stay without effect
    // in play and even on the title screen, where they would otherwise open the login.
    for (std::int32_t phase : {0, 2}) {
        log.phase = phase;
        for (const char* item : {" ", "", "Registrera high-score", "Register high-score"}) {
            choose(QString::fromUtf8(item));
            loop().pass();
        }
    }
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(pages.opened.empty());
    EXPECT_TRUE(log.holds.empty());
    EXPECT_FALSE(loop().dialogRequests().login);
    EXPECT_FALSE(game.newGameRequested);
    EXPECT_FALSE(window.isQuitRequested());
    EXPECT_EQ(log.built, before);
}

TEST_F(MainLoopTest, AfterADialogTheGameGoesOnWithoutTheMissedTicks)
{
    startAsReturningPlayer();
    for (int i = 0; i < 5; ++i)
        loop().pass();
    ASSERT_TRUE(game.lastTickDrawn());
    // Ten seconds with the dialog open; no tick may run meanwhile.
    int ticksDuringDialog = -1;
    dialogs.whileOpen = [&] {
        const int before = log.preTicks;
        // The clock runs on while the loop is stuck in the dialog call, which leaves it ten
        // seconds behind when the call returns.
        clock.advance(10'000);
        ticksDuringDialog = log.preTicks - before;
    };
    choose("Spelregler");
    loop().pass();
    EXPECT_EQ(ticksDuringDialog, 0);
    // Resynchronised: one undrawn tick, then drawn ticks on schedule (not
    // some 250 late, undrawn ones).
    loop().pass();
    loop().pass();
    EXPECT_TRUE(game.lastTickDrawn());
}

// The first popup of the menu bar.
QMenu* firstMenu(MainWindow& window)
{
    for (QAction* top : window.menuBar()->actions())
        if (top->menu() != nullptr)
            return top->menu();
    // Null when the bar has no popup; the caller uses the result unchecked, so it relies on the
    // installed menus having one.
    return nullptr;
}

TEST_F(MainLoopTest, AnOpenMenuHoldsTheGameAndItsKeysNeverReachIt)
{
    startAsReturningPlayer();
    for (int i = 0; i < 5; ++i)
        loop().pass();
    QMenu popup;
    popup.addAction(QStringLiteral("Ett/One"));
    popup.addAction(QStringLiteral("Två/Two"));
    // A menu of the bar and a free popup are opened by different Qt calls, and both must hold the
    // game.
    const struct {
        const char* name;
        std::function<QMenu*()> open;
    } menus[] = {
        {"menu bar",
         [this] {
             QMenu* menu = firstMenu(window);
             window.menuBar()->setActiveAction(menu->menuAction());
             return menu;
         }},
        {"popup",
         [&popup] {
             popup.popup(QPoint(10, 10));
             return &popup;
         }},
    };
    for (const auto& menu : menus) {
        SCOPED_TRACE(menu.name);
        QMenu* open = menu.open();
        // Opening a menu may need events to be handled before the window reports it, so the loop
        // is let run until it does.
        testing::spinUntil([&] { return window.menuOpen(); });
        ASSERT_TRUE(window.menuOpen());
        const int ticksBefore = log.preTicks;
        const std::uint32_t clockBefore = clock.now();
        const std::size_t holdsBefore = log.holds.size();
        // Three seconds with the menu open, a Down walking in it.
        for (int i = 0; i < 300 && clock.now() - clockBefore < 3000; ++i) {
            if (i == 5) {
                QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                // Goes to the open menu, as a key would with a menu up. The view's key state must
                // not show it afterwards.
                QApplication::sendEvent(open, &down);
            }
            loop().pass();
        }
        EXPECT_GE(clock.now() - clockBefore, 3000u) << "a held pass does not wait";
        EXPECT_EQ(log.preTicks, ticksBefore);
        EXPECT_FALSE(window.keys().isDown(Key::Down));
        open->hide();
        window.menuBar()->setActiveAction(nullptr);
        testing::spinUntil([&] { return !window.menuOpen(); });
        ASSERT_FALSE(window.menuOpen());
        // Closed: held as after a dialog, the missed ticks dropped.
        loop().pass();
        // One hold for the whole time the menu was open, not one for each held pass, and one tick
        // instead of all those missed.
        ASSERT_EQ(log.holds.size(), holdsBefore + 1);
        EXPECT_EQ(log.holds.back(), 3u);
        EXPECT_EQ(log.preTicks, ticksBefore + 1);
        loop().pass();
        loop().pass();
        EXPECT_TRUE(game.lastTickDrawn());
    }
}

TEST_F(MainLoopTest, HousekeepingRidesOnEveryTwentyFifthPassMenuOrNot)
{
    startAsReturningPlayer();
    const int every = MainLoop::passesPerHousekeeping;
    for (int i = 0; i < every - 1; ++i)
        loop().pass();
    EXPECT_EQ(housekeepingRuns, 0);
    loop().pass();
    EXPECT_EQ(housekeepingRuns, 1);
    // A menu holds the game, not the housekeeping: a sound device left open
    // while it is up would wake the program for nothing.
    QMenu popup;
    popup.addAction(QStringLiteral("Ett/One"));
    popup.popup(QPoint(10, 10));
    testing::spinUntil([&] { return window.menuOpen(); });
    ASSERT_TRUE(window.menuOpen());
    // Twice the interval with the menu open adds two runs to the one before it, which makes 3. A
    // count that stood still during held passes would stay at 1.
    for (int i = 0; i < 2 * every; ++i)
        loop().pass();
    EXPECT_EQ(housekeepingRuns, 3);
    popup.hide();
}

TEST_F(MainLoopTest, TheLastLoginBecomesTheUserName)
{
    settings.writeString("lastLogin", "anna.berg@example.se");
    startAsReturningPlayer();
    EXPECT_EQ(loop().submission().form().userName, "anna.berg@example.se");
}

TEST_F(MainLoopTest, AStoredLoginLongerThanTheDialogTakesIsLeftOut)
{
    // 65 characters are too many for the dialog. The name is dropped as a whole rather than cut,
    // since a shortened login would be a different one.
    settings.writeString("lastLogin", std::string(65, 'a'));
    startAsReturningPlayer();
    EXPECT_EQ(loop().submission().form().userName, "");
}

// A game ends with this score and the passes of the main loop see it.
class RegistrationFlowTest : public MainLoopTest {
protected:
    // Sets the world's score and time and raises gameOver before the first pass can look at them.
    // The flag stays up over three passes, so a loop that prompted on each pass instead of once
    // per game would show three prompts. With an accepted prompt the login has opened as well by
    // the time this returns.
    void endGame(std::int32_t score, std::uint32_t gameTime = 60000)
    {
        log.score = score;
        log.gameTime = gameTime;
        game.gameOver = true;
        for (int i = 0; i < 3; ++i)
            loop().pass();
    }
    // The pass with gameOver down matters: through it the loop sees that the last game over has
    // ended, and the next endGame counts as another game.
    void newGame()
    {
        game.gameOver = false;
        log.score = 0;
        loop().pass();
    }
};

TEST_F(RegistrationFlowTest, AGameEndingWithZeroRaisesNoPrompt)
{
    startAsReturningPlayer();
    endGame(0);
    EXPECT_EQ(dialogs.prompts, 0);
    EXPECT_TRUE(dialogs.loginCaptions.empty());
}

TEST_F(RegistrationFlowTest, FortyThenThirtyPromptsOnceAndTheLoginShowsForty)
{
    startAsReturningPlayer();
    dialogs.answerYes = true;
    endGame(40);
    EXPECT_EQ(dialogs.prompts, 1);
    // Yes opens the login dialog in the same pass; each dialog holds the
    // World for 3 ticks.
    EXPECT_EQ(dialogs.loginCaptions, std::vector<std::string>{"Registrera din poäng/Register your score (40)"});
    EXPECT_EQ(log.holds, (std::vector<std::uint32_t>{3, 3}));
    newGame();
    // 30 does not beat the best score of 40, so there is no prompt. The menu still opens the
    // login, and its caption names 40 although the display shows 30.
    endGame(30);
    EXPECT_EQ(dialogs.prompts, 1);
    EXPECT_EQ(dialogs.loginCaptions.size(), 1u);
    choose("Registrera high-score");
    loop().pass();
    EXPECT_EQ(dialogs.loginCaptions.back(), "Registrera din poäng/Register your score (40)");
}

TEST_F(RegistrationFlowTest, NoToThePromptOpensNoLogin)
{
    startAsReturningPlayer();
    endGame(25);
    EXPECT_EQ(dialogs.prompts, 1);
    EXPECT_TRUE(dialogs.loginCaptions.empty());
    EXPECT_EQ(log.holds, std::vector<std::uint32_t>{3});
    EXPECT_FALSE(loop().dialogRequests().login);
    EXPECT_FALSE(loop().dialogRequests().registerPrompt);
}

TEST_F(RegistrationFlowTest, TheMenuCommandOpensTheLoginOnTheTitleOrAfterGameOverWithABestScore)
{
    startAsReturningPlayer();
    // Returns the number of logins opened so far, not whether this call opened one. An unchanged
    // number therefore means that the command was ignored.
    const auto chooseRegister = [this] {
        choose("Register high-score");
        loop().pass();
        return dialogs.loginCaptions.size();
    };
    // No best score yet: nothing, wherever it is chosen.
    EXPECT_EQ(chooseRegister(), 0u);
    // The prompt is answered with no, so this opens no login but leaves 12 as the best score the
    // menu command needs.
    endGame(12);
    EXPECT_EQ(chooseRegister(), 1u); // after game over
    game.gameOver = false;
    log.phase = 2; // in play
    EXPECT_EQ(chooseRegister(), 1u);
    log.phase = 1; // between levels
    EXPECT_EQ(chooseRegister(), 1u);
    log.phase = 0; // the title screen
    EXPECT_EQ(chooseRegister(), 2u);
}

TEST_F(RegistrationFlowTest, ARegisteredScoreClearsTheDisplayAndStoresTheLogin)
{
    startAsReturningPlayer();
    settings.writeInt("time", 0);
    dialogs.answerYes = true;
    playTime = 9000;
    log.levelTimeSoFar = 0;
    // Plays the login dialog's part without a network: it prepares the form, feeds in the portal's
    // reply as text and reports the success. A failed ASSERT leaves only this function, and the
    // test goes on after it.
    dialogs.whileLoginOpen = [this](LoginSession& session) {
        ASSERT_EQ(session.submission.prepareSend("eva@example.se", "pw", session.lifetimePlayTime()), SendStart::send);
        const SendReaction reaction = session.submission.finishSend(interpretReply("0\n1"));
        ASSERT_TRUE(reaction.registered);
        session.scoreRegistered();
    };
    endGame(40);
    EXPECT_EQ(log.score, 0);
    EXPECT_EQ(settings.readString("lastLogin"), "eva@example.se");
    EXPECT_EQ(loop().submission().bestScore(), 0);
    // The time given to the login is the stored time plus this run's and the level's: 0 + 9000 +
    // 0.
    EXPECT_EQ(dialogs.lastLifetimePlayTime, 9000u);
    // The menu opens no dialog for a best score of 0.
    choose("Registrera high-score");
    loop().pass();
    EXPECT_EQ(dialogs.loginCaptions.size(), 1u);
}

TEST_F(RegistrationFlowTest, CancelKeepsTheBestScoreForTheMenu)
{
    startAsReturningPlayer();
    dialogs.answerYes = true;
    // No login hook is set, so the dialog closes without sending, as Cancel would, and the score
    // of 40 stays available.
    endGame(40);
    ASSERT_EQ(dialogs.loginCaptions.size(), 1u);
    EXPECT_EQ(loop().submission().bestScore(), 40);
    choose("Registrera high-score");
    loop().pass();
    EXPECT_EQ(dialogs.loginCaptions.size(), 2u);
}

TEST_F(RegistrationFlowTest, TheLoginSessionOpensPortalPagesWithTheNameEncoded)
{
    startAsReturningPlayer();
    dialogs.answerYes = true;
    dialogs.whileLoginOpen = [](LoginSession& session) {
        EXPECT_EQ(session.postAddress, "http://localhost:8447/r0003.asp");
        // The & and @ have to be encoded as %26 and %40. A bare & would end the mail parameter and
        // start another.
        session.openPage(portalPage::forgottenPassword("a&b@x.se"));
        session.openPage(portalPage::newVersion(2));
        session.openPage(portalPage::home());
    };
    endGame(40);
    EXPECT_EQ(pages.opened,
              (std::vector<std::string>{"http://localhost:8447/getpass.asp?mail=a%26b%40x.se",
                                        "http://localhost:8447/version.asp?gameid=2", "http://localhost:8447/"}));
}

TEST_F(RegistrationFlowTest, AQuitWhileThePromptIsOpenOpensNothingMore)
{
    startAsReturningPlayer();
    dialogs.answerYes = true;
    // The quit comes during the prompt, which is then answered with yes all the same. The loop has
    // to look at the quit before it opens the login.
    dialogs.whileOpen = [this] { window.requestQuit(); };
    endGame(40);
    EXPECT_EQ(dialogs.prompts, 1);
    EXPECT_TRUE(dialogs.loginCaptions.empty());
}

// The games of the run as the loop sees them: which was noted as the best,
// and the recording it hands out.
struct FakePlayedGames final : PlayedGames {
    void bestScoreSet() override { ++noted; }
    std::optional<std::string> bestGameRecording(std::string& why) const override
    {
        // The reason is filled in only when there is no recording; otherwise the caller's text is
        // left as it was.
        if (!recording)
            why = "none was kept";
        return recording;
    }
    int noted = 0;
    std::optional<std::string> recording = "# demo format: 2\n# seed: 4711\n0 -\n# late: 0\n5 R\n90 -\n";
};

// A registration answered by the portal, and the upload of its game after
// it to a server on loopback.
class UploadAfterRegistrationTest : public RegistrationFlowTest {
protected:
    UploadAfterRegistrationTest()
    {
        // Stored here, before a test first calls loop(), because the server address is read when
        // the loop is built.
        settings.writeString("serverHost", "127.0.0.1:" + std::to_string(peer.port()));
        exchange = {std::chrono::milliseconds(400), false};
        played = &games;
        uploadLog = [this](const std::string& line) { logged.push_back(line); };
        // Both answers are looked up at each request, so a test can change runsStatus and
        // runsAnswer after the peer was set up.
        peer.setStatusFor([this](const testing::LoopbackPeer::Request&) { return runsStatus; });
        peer.setResponder([this](const testing::LoopbackPeer::Request&) { return runsAnswer; });
        dialogs.answerYes = true;
        dialogs.whileLoginOpen = [this](LoginSession& session) {
            ASSERT_EQ(session.submission.prepareSend("eva@example.se", "hem:ligt", session.lifetimePlayTime()),
                      SendStart::send);
            // scoreRegistered is called only when the portal's answer counts as a registration.
            // With any other formAnswer the hook ends here, as a refused login would.
            if (session.submission.finishSend(interpretReply(formAnswer)).registered)
                session.scoreRegistered();
        };
    }

    QList<testing::LoopbackPeer::Request> uploadsReceived() const
    {
        QList<testing::LoopbackPeer::Request> runs;
        // The form's answer comes from formAnswer and not over the network, so the filter picks
        // out the recordings by their route.
        for (const auto& r : peer.requests())
            if (r.requestLine().startsWith("POST /api/v1/runs"))
                runs.append(r);
        return runs;
    }
    // Also true before an upload has begun, so a test that waits for it must check as well that a
    // request arrived or a line was logged.
    bool settled() { return loop().uploads().underWay() == 0; }

    testing::LoopbackPeer peer;
    FakePlayedGames games;
    std::string formAnswer = "0\n1";
    int runsStatus = 202;
    QByteArray runsAnswer = R"({"run":1,"state":"pending"})";
    std::vector<std::string> logged;
};

TEST_F(RegistrationFlowTest, TheBestGameIsNotedOnceAndNeverForAReplay)
{
    FakePlayedGames games;
    played = &games;
    startAsReturningPlayer();
    endGame(40);
    EXPECT_EQ(games.noted, 1); // over three passes of the same game over
    newGame();
    endGame(30);
    EXPECT_EQ(games.noted, 1);
    newGame();
    log.replay = true;
    endGame(90);
    EXPECT_EQ(games.noted, 1);
    newGame();
    log.replay = false;
    // 45 beats the 40 of the first game but not the replay's 90. Its being noted shows that a
    // replay leaves the best score alone too.
    endGame(45);
    EXPECT_EQ(games.noted, 2);
}

TEST_F(UploadAfterRegistrationTest, TheRegisteredGameGoesToThePortalWithTheMembersLogin)
{
    startAsReturningPlayer();
    endGame(40, 61000);
    // The pass is over and the upload under way: nothing waited for it.
    EXPECT_EQ(loop().uploads().underWay(), 1);
    ASSERT_TRUE(testing::spinUntil([&] { return settled(); }, 5000));
    const auto runs = uploadsReceived();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].requestLine(), "POST /api/v1/runs?score=40&gametime=61000 HTTP/1.1");
    // mid(6) skips the word "Basic" and its space. The password contains a colon on purpose: the
    // name ends at the first one, and the later one has to arrive as part of the password.
    EXPECT_EQ(QByteArray::fromBase64(runs[0].header("Authorization").mid(6)), "eva@example.se:hem:ligt");
    // The body travels gzipped and must unpack to the recording byte for byte.
    EXPECT_EQ(testing::gunzip(runs[0].body), QByteArray::fromStdString(*games.recording));
    EXPECT_TRUE(logged.empty()) << logged.front();
}

TEST_F(UploadAfterRegistrationTest, AFailedUploadIsLoggedOnceAndTheRegistrationStands)
{
    struct Case {
        const char* what;
        testing::LoopbackPeer::Behaviour behaviour;
        int status;
        QByteArray answer;
        const char* logs;
    };
    const Case cases[] = {
        {"a portal without the route", testing::LoopbackPeer::Behaviour::answer, 404, "Not Found",
         "takes no recordings (HTTP 404)"},
        {"a refusal", testing::LoopbackPeer::Behaviour::answer, 409,
         R"({"error":"already_uploaded","message":"that registration has a recording already"})",
         "HTTP 409 already_uploaded"},
        {"no answer in time", testing::LoopbackPeer::Behaviour::silent, 202, "", "did not reach the portal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runsStatus = c.status;
        runsAnswer = c.answer;
        logged.clear();
        // A new loop has no best score yet, so 40 counts as one again and each case gets its own
        // prompt, login and upload.
        mainLoop.reset();
        startAsReturningPlayer();
        peer.setBehaviour(c.behaviour);
        log.score = 0;
        // The case before left gameOver raised, with the score of its game cleared; both are put
        // back before the next game ends.
        game.gameOver = false;
        endGame(40);
        ASSERT_TRUE(testing::spinUntil([&] { return settled(); }, 5000));
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_NE(logged[0].find("score 40"), std::string::npos) << logged[0];
        EXPECT_NE(logged[0].find(c.logs), std::string::npos) << logged[0];
        // Registered as the form's answer said.
        EXPECT_EQ(log.score, 0);
        EXPECT_EQ(loop().submission().bestScore(), 0);
        EXPECT_EQ(settings.readString("lastLogin"), "eva@example.se");
        EXPECT_EQ(dialogs.loginCaptions.size(), 1u);
        // Emptied so that the next case again expects exactly one login.
        dialogs.loginCaptions.clear();
        dialogs.prompts = 0;
    }
}

TEST_F(UploadAfterRegistrationTest, ARefusedConnectionIsLoggedOnce)
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        // Port 0 lets the system pick a free port. When the probe goes out of scope nobody listens
        // there any more, so a connection to that number is refused instead of left waiting.
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    // Replaces the address the fixture stored, which works only because the loop has not been
    // built yet.
    settings.writeString("serverHost", "127.0.0.1:" + std::to_string(closedPort));
    startAsReturningPlayer();
    endGame(40);
    ASSERT_TRUE(testing::spinUntil([&] { return settled(); }, 5000));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("did not reach the portal"), std::string::npos) << logged[0];
    EXPECT_EQ(settings.readString("lastLogin"), "eva@example.se");
}

TEST_F(UploadAfterRegistrationTest, NothingIsUploadedForAScoreNotRegistered)
{
    for (const char* answer : {"2\n1", "3\n1", "7 busy\n1"}) {
        formAnswer = answer;
        mainLoop.reset();
        startAsReturningPlayer();
        endGame(40);
        // Gives an upload that was wrongly queued the chance to start before the count is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(loop().uploads().underWay(), 0) << answer;
    }
    EXPECT_TRUE(uploadsReceived().isEmpty());
    EXPECT_TRUE(logged.empty());
}

TEST_F(UploadAfterRegistrationTest, AGameWithoutARecordingIsLoggedAndStillRegistered)
{
    games.recording.reset();
    startAsReturningPlayer();
    endGame(40);
    // No waiting is needed here: without a recording nothing is sent, and the line is logged
    // during the passes of endGame itself.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("none was kept"), std::string::npos) << logged[0];
    EXPECT_EQ(log.score, 0);
    EXPECT_TRUE(uploadsReceived().isEmpty());
}

} // namespace
} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/Program.h"

#include "core/sound/SoundDevice.h"

#include "platform/qt/LatencyProbe.h"
#include "platform/qt/MainWindow.h"
#include "platform/sdl/Gamepads.h"
#include "platform/sdl/SdlMixerBackend.h"

#include "app/desktop/DesktopFeatures.h"
#include "app/desktop/LocalScores.h"
#include "app/desktop/PictureFill.h"
#include "app/desktop/ProgramIcon.h"
#include "app/desktop/ScoreTableWindow.h"
#include "app/desktop/WindowMemory.h"
#include "app/shell/BrowserLauncher.h"
#include "app/shell/CommandLine.h"
#include "app/shell/DemoSession.h"
#include "app/shell/DialogHousekeeping.h"
#include "app/shell/EndSignals.h"
#include "app/shell/GameInput.h"
#include "app/shell/MainLoop.h"
#include "app/shell/MenuBar.h"
#include "app/shell/QtDialogs.h"
#include "app/shell/QtStart.h"
#include "app/shell/SettingsStore.h"
#include "app/shell/SystemClock.h"

#include "resources/EmbeddedResources.h"

#include <QApplication>
#include <QDateTime>
#include <QMessageBox>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#ifndef VK_VERSION
#define VK_VERSION "0"
#endif

namespace vk {

namespace {

// A window that stays hidden (started minimised, a window manager slow to
// map it) holds up the rest of the start no longer than this.
constexpr std::chrono::milliseconds firstPictureWait{500};

// The desktop program, built up in stages from its command line to its
// loop. Each stage wires parts that the stages before it made; what the
// program decides (which keys the game reads, which world a new game gets,
// which size the window takes) is in functions of its own. The members are
// declared in the order the stages make them, so that they go in the
// reverse order.
class Program {
public:
    Program(int argc, char** argv, const ProgramSeams& programSeams);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    int run();

private:
    // The stages, in the order run() takes them. One that may end the
    // program returns its exit status when it does.
    std::optional<int> readCommandLine();
    void startQt();
    void prepareSound();
    void openSettings();
    void openWindow();
    std::optional<int> startDemos();
    void prepareKeys();
    void buildGame();
    void showFirstPicture();
    void addLateParts();
    void prepareLoop();
    void runLoop();
    // The last recorded game ends with the Game that ticked it.
    int finishDemos();
    // The caller's objects outlive the program; nothing of it may stay in
    // them.
    void letGoOfSeams();

    // What the program decides.
    void warnOfAScaleThatDoesNotFit(const StartScale& start) const;
    void waitForReturnUp();
    void seedTheClock();
    std::unique_ptr<TickedWorld> makeWorld(Game& game);
    // A run from the portal's table, played as the next game.
    void watchDemo(demo::InputScript script);

    const ProgramSeams& seams;
    std::string name;
    std::vector<std::string> arguments;
    CommandLineOptions options;

    std::optional<QtArguments> qtArguments;
    std::optional<QApplication> app;
    std::optional<SdlMixerBackend> audio;
    SettingsStore settings;
    WebSettings web;
    std::optional<MainWindow> window;
    GameInput input;
    // A demo to play back (its keys instead of the player's, from its
    // seed) and the games to record.
    DemoSession demos{input};
    SeedableClock clock;
    std::optional<Gamepads> pads;
    // A World seeds its random numbers from its first clock reading; that
    // reading is what a recorded game keeps.
    std::optional<demo::SeedWatchingClock> worldClock;

    std::optional<Game> game;
    std::optional<QtDialogs> dialogs;
    std::optional<DesktopPageOpener> pages;
    std::optional<ScoreTableWindow> scoreDialogs;
    std::optional<LocalScores> scores;
    std::optional<DesktopFeatures> features;
    std::optional<MainLoop> loop;
    std::optional<EndSignals> endSignals;
    std::optional<DialogHousekeeping> dialogHousekeeping;
};

Program::Program(int argc, char** argv, const ProgramSeams& programSeams)
    : seams(programSeams), name(argc > 0 && argv[0] != nullptr ? argv[0] : "vindelkast"),
      arguments(argv + (argc > 0 ? 1 : 0), argv + argc)
{}

int Program::run()
{
    if (const auto status = readCommandLine())
        return *status;
    startQt();
    prepareSound();
    openSettings();
    openWindow();
    if (const auto status = startDemos()) {
        letGoOfSeams();
        return *status;
    }
    prepareKeys();
    buildGame();
    showFirstPicture();
    addLateParts();
    prepareLoop();
    runLoop();
    const int status = finishDemos();
    letGoOfSeams();
    return status;
}

std::optional<int> Program::readCommandLine()
{
    const CommandLineResult parsed = parseCommandLine(arguments);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "vindelkast: %s\nTry \"%s --help\" for the options.\n", parsed.error.c_str(),
                     name.c_str());
        return commandLineErrorStatus;
    }
    options = parsed.options;
    if (options.help) {
        std::fputs(usageText(name).c_str(), stdout);
        return EXIT_SUCCESS;
    }
    if (options.version) {
        std::printf("vindelkast %s\n", VK_VERSION);
        return EXIT_SUCCESS;
    }
    return std::nullopt;
}

void Program::startQt()
{
    qtArguments.emplace(name.c_str(), options.qtArguments);
    buildApplication(app, *qtArguments);
    // No display name: the window system would append it to every caption,
    // and the dialogs' captions ("Spelregler", ...) stand alone.
    QGuiApplication::setDesktopFileName(QStringLiteral("vindelkast"));
}

void Program::prepareSound()
{
    // The device opens once the first picture is on the screen.
    audio.emplace(!options.noSound, SdlMixerBackend::Notice{}, SdlMixerBackend::Opening::deferred);
    if (seams.sound == nullptr)
        return;
    seams.sound->setBackend(&*audio);
    seams.sound->setFatalErrorHandler([](const std::string& message, const std::string& caption) {
        QMessageBox::critical(nullptr, QString::fromStdString(caption), QString::fromStdString(message));
        // The message box is all the player sees, but the exit status
        // tells a launcher or a script that the program failed.
        std::exit(EXIT_FAILURE);
    });
}

void Program::openSettings()
{
    settings.open();
    web = readWebSettings(settings);
}

void Program::openWindow()
{
    window.emplace();
    installMenuBar(*window, menuBarEntries(web.server.text()));
    warnOfAScaleThatDoesNotFit(
        restoreWindow(*window, settings, options.scaleChosen ? options.scale : 0, options.fullScreen));
    window->view().setFill(storedFill(settings));
    if (options.measureLatency)
        window->latency().setReport(
            [](const std::string& line) { std::fprintf(stderr, "vindelkast: %s\n", line.c_str()); });
    window->create();
}

void Program::warnOfAScaleThatDoesNotFit(const StartScale& start) const
{
    if (start.askedDoesNotFit)
        std::fprintf(stderr,
                     "vindelkast: warning: the window at --scale %d does not fit the screen; the largest that fits "
                     "is --scale %d\n",
                     options.scale, start.largestFittingScale);
}

std::optional<int> Program::startDemos() { return demos.start(options.playDemoPath, options.recordPath); }

void Program::prepareKeys()
{
    waitForReturnUp();
    seedTheClock();
    input.addSource(&window->keys());
    if (seams.setKeySource)
        seams.setKeySource(&demos.gameKeys());
    worldClock.emplace(clock);
}

void Program::waitForReturnUp()
{
    // The Return key that started the program (from a terminal or a launcher)
    // must not start a game.
    while (window->keys().isDown(Key::Return) && !window->isQuitRequested()) {
        window->pump();
        clock.sleep(10);
    }
}

void Program::seedTheClock()
{
    if (options.seed)
        clock.startAt(*options.seed);
    else if (const std::optional<std::uint32_t> demoSeed = demos.demoSeed())
        clock.startAt(*demoSeed);
}

void Program::buildGame()
{
    game.emplace(clock, [this](Game& g) { return makeWorld(g); });
}

std::unique_ptr<TickedWorld> Program::makeWorld(Game& g)
{
    // A watched demo's world is built at the reading its recording was.
    if (const std::optional<std::uint32_t> seed = demos.nextWorldSeed())
        clock.startAt(*seed);
    worldClock->watch();
    auto world = seams.makeWorld(g, window->screen(), *worldClock);
    return demos.wrap(std::move(world), g, worldClock->seen().value_or(clock.now()));
}

void Program::watchDemo(demo::InputScript script)
{
    demos.watch(std::move(script));
    game->newGameRequested = true;
}

void Program::showFirstPicture()
{
    // Tick 0 is never drawn: the window would otherwise stay empty for a
    // tick after it maps.
    game->currentWorld().drawFirstPicture();
    window->latency().pictureDrawn(LatencyProbe::now());
    const auto start = std::chrono::steady_clock::now();
    window->pump();
    while (!window->isOnScreen() && !window->isQuitRequested() &&
           std::chrono::steady_clock::now() - start < firstPictureWait) {
        clock.sleep(1);
        window->pump();
    }
    // The window is painted as it is exposed; this hands the pixels over.
    window->pump();
    if (!options.scaleChosen)
        fitShownWindow(*window);
}

void Program::addLateParts()
{
    // What the first picture does not need comes after it: the sound (the
    // sounds asked for meanwhile start now), the window's icon and the game
    // controllers, which walk and fire beside the keyboard, through the same
    // keys.
    audio->finishOpening();
    window->setWindowIcon(programIcon(embeddedResourceSource()));
    input.addSource(&pads.emplace());
}

void Program::prepareLoop()
{
    dialogs.emplace(*window);
    pages.emplace();
    scoreDialogs.emplace(
        &*window, ScoreTableWindow::PortalLink{web.server, PortalFetch::Options{}, [this](demo::InputScript script) {
                                                   watchDemo(std::move(script));
                                               }});
    scores.emplace(LocalScores::defaultPath(), settings, *scoreDialogs);
    features.emplace(DesktopFeatures::Parts{
        *game, *window, settings, input, clock, [this](int percent) { audio->setVolume(percent); },
        [this](bool hold) { audio->setOutputPaused(hold); }, &*scores,
        [] { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString(); }, &*pads});
    loop.emplace(MainLoop::Parts{*game, *window, settings, *dialogs, *pages, web,
                                 seams.playTime ? seams.playTime : [] { return std::uint32_t{0}; },
                                 [] {
                                     SystemSecondsClock calendar;
                                     return measureMachineFacts(calendar);
                                 },
                                 FormExchange::Options{}, &*features, &clock, &demos});
    // An open device wakes its thread for every buffer, silent or not: it
    // rests while nothing plays, and opens again for the next sound.
    loop->setHousekeeping([this] { audio->restWhenSilent(); });
    // A modal dialog holds the loop's passes up; the device rests meanwhile.
    dialogHousekeeping.emplace([this] { audio->restWhenSilent(); }, std::chrono::seconds(1));
    // A signal to end closes what is open and lets the loop end as a quit
    // does, so the play time is kept.
    endSignals.emplace([this] {
        window->requestQuit();
        closeModalDialogs();
    });
}

void Program::runLoop()
{
    loop->startUp();
    loop->run();
    saveWindow(*window, settings);
    // The game and what serves it go before the caller's objects are let go
    // of: its World holds on to them.
    endSignals.reset();
    loop.reset();
    features.reset();
    scores.reset();
    scoreDialogs.reset();
    pages.reset();
    dialogs.reset();
    game.reset();
}

int Program::finishDemos() { return demos.finish(); }

void Program::letGoOfSeams()
{
    if (seams.setKeySource)
        seams.setKeySource(nullptr);
    if (seams.sound != nullptr) {
        seams.sound->close();
        seams.sound->setBackend(nullptr);
    }
}

} // namespace

int runProgram(int argc, char** argv, const ProgramSeams& seams)
{
    Program program(argc, argv, seams);
    return program.run();
}

} // namespace vk

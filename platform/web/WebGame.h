// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One game on the page: the real Game and World on the page's clock, with
// the desktop loop's rules around it (F1, pause, the holds after a form, the
// registration's decisions, the local table of best games) and the demo
// of what was played. The page asks; nothing here reaches the page but the
// audio voices.

#include "core/demo/DemoRecorder.h"
#include "core/demo/HeldKeys.h"
#include "core/demo/InputScript.h"
#include "core/demo/ScriptWriter.h"
#include "core/engine/Game.h"
#include "core/graphics/PausedPicture.h"
#include "core/redraw/RecordedScreen.h"
#include "core/score/ScoreSubmission.h"
#include "core/scoretable/ScoreTable.h"
#include "core/world/ProgramObjects.h"

#include "platform/web/WebAudio.h"
#include "platform/web/WebClock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vk {
class World;
}

namespace vk::web {

class WebGame {
public:
    static constexpr const char* pauseCaption = "PAUS/PAUSED";
    // The World stands still for this many ticks after a form, so that the
    // key that closed it does not act in the game.
    static constexpr std::uint32_t holdAfterForm = 3;

    // Played from the page's keys on the page's clock, from this reading.
    WebGame(std::uint32_t start, bool withAudio);
    // Replays a key script as the headless runner does: its clock always
    // ahead, so every tick but the first is drawn.
    explicit WebGame(demo::InputScript script, bool withAudio = false);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // One tick with these keys at this page time; true when it was drawn.
    bool tick(std::uint32_t pageTime, demo::KeyMask keys);
    // One tick of the replayed script, as the headless runner runs it; false
    // when there is no script.
    bool replayStep();
    // Whether the last tick of the replay was drawn.
    bool replayDrawn() const { return game->lastTickDrawn(); }
    std::uint64_t replayLastTick() const { return script ? script->lastTick() : 0; }
    std::uint32_t nextTickDue() const { return game->nextTickDue(); }
    std::uint64_t ticksRun() const { return ticks; }

    void setPaused(bool on, std::uint32_t pageTime);
    bool isPaused() const { return paused; }
    // After a form that stood in front of the game: the ticks it held up
    // are dropped, and the World stands still a moment.
    void formClosed(std::uint32_t pageTime);
    void newGame() { game->newGameRequested = true; }
    void resync(std::uint32_t pageTime)
    {
        pageClock.tell(pageTime);
        game->resync();
    }

    const Screen& screen() const { return picture; }
    // The palette to present, four bytes (red, green, blue, 255) an entry.
    const std::array<std::uint8_t, 1024>& paletteRgba();
    // The wave ids played since the last call.
    std::vector<int> takeSounds();

    // The registration's decisions (the desktop's, unchanged). A replay
    // offers none: it is nobody's game.
    ScoreSubmission& submission() { return registration; }
    bool checkBestScore();
    bool registerAccepted();
    SendStart prepareSend(const std::string& user, const std::string& password, std::uint32_t lifetimePlayTime);
    SendReaction finishSend(const ReplyOutcome& outcome);

    // A game whose registration the portal answered 0, for the portal to
    // replay: its recording and the form's score and game time.
    struct RegisteredRun {
        std::string recording;
        std::int32_t score = 0;
        std::int32_t gameTime = 0;
    };
    // The registered game not yet handed out, once.
    std::optional<RegisteredRun> takeRegisteredRun();
    std::uint32_t runPlayTime();
    // The portal took the score: the game's score display goes to 0.
    void clearRegisteredScore() { game->currentWorld().clearScore(); }

    // A finished game not yet offered to the local table: its record (the
    // name empty) and the place it would take; nothing otherwise.
    std::optional<std::pair<GameRecord, std::size_t>> takeTableOffer(ScoreTable& table);

    std::string demo() const { return recorder.text(); }
    // What the runner's trace reads of the game.
    const Game& currentGame() const { return *game; }
    World& world();

private:
    void build();

    WebClock pageClock;
    demo::SeedWatchingClock clock{pageClock};
    // Drawn again only where it changed: a whole picture a tick costs the
    // page (and a replay in node) a copy of the backdrop each time.
    RecordedScreen picture;
    demo::HeldKeys keys;
    WebAudio audio;
    ProgramObjects objects;
    // The game's World (inside whatever wraps it).
    World* current = nullptr;
    std::unique_ptr<Game> game;
    std::optional<demo::InputScript> script;
    std::vector<int> played;
    std::array<std::uint8_t, 1024> rgba{};
    PausedPicture pausedPicture;
    ScoreSubmission registration;
    demo::ScriptWriter recorder{"in the browser"};
    // The recording of the game that holds the best score, taken when it
    // ended; the one a send in progress registers; the one registered.
    std::optional<RegisteredRun> bestRun;
    std::optional<RegisteredRun> sentRun;
    std::optional<RegisteredRun> registeredRun;
    std::uint64_t ticks = 0;
    bool paused = false;
    bool gameOffered = false;
};

} // namespace vk::web

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/WebGame.h"

#include "core/demo/DemoWorlds.h"
#include "core/world/World.h"

#include "resources/EmbeddedResources.h"

namespace vk::web {

WebGame::WebGame(std::uint32_t start, bool withAudio) : pageClock(start), objects(embeddedResourceSource())
{
    if (withAudio) {
        objects.soundDevice().setBackend(&audio);
        objects.soundDevice().open();
    }
    build();
    // The page has a picture (the title) before the first tick, which is
    // never drawn, as the desktop's window has.
    game->currentWorld().drawFirstPicture();
}

WebGame::WebGame(demo::InputScript replayed, bool withAudio)
    : pageClock(replayed.seed().value_or(0)), objects(embeddedResourceSource()), script(std::move(replayed))
{
    if (withAudio) {
        objects.soundDevice().setBackend(&audio);
        objects.soundDevice().open();
    }
    build();
}

WebGame::~WebGame()
{
    // The World's effects and pictures go before the program objects.
    game.reset();
    objects.soundDevice().setBackend(nullptr);
}

void WebGame::build()
{
    objects.keyboard().setKeySource(&keys);
    objects.soundDevice().setPlayObserver([this](int id) { played.push_back(id); });
    game = std::make_unique<Game>(clock, [this](Game& g) -> std::unique_ptr<TickedWorld> {
        // A new World seeds its random numbers from its first reading.
        clock.watch();
        auto made = std::make_unique<World>(g, picture, clock, objects);
        current = made.get();
        recorder.begin(clock.seen().value_or(pageClock.now()));
        // A script that says which ticks its recording drew is drawn so,
        // as the runner draws it.
        if (script && script->recordsDrawing())
            return std::make_unique<demo::DrawnAsRecorded>(std::move(made), *script, ticks);
        return made;
    });
}

World& WebGame::world() { return *current; }

bool WebGame::tick(std::uint32_t pageTime, demo::KeyMask held)
{
    if (paused)
        return false;
    pageClock.tell(pageTime);
    keys.set(held);
    game->tick();
    const bool drawn = game->lastTickDrawn();
    recorder.tickRan(held, drawn);
    ++ticks;
    // As the desktop loop does after every pass: F1 asks for a new game.
    if (keys.isDown(Key::F1))
        game->newGameRequested = true;
    return drawn;
}

bool WebGame::replayStep()
{
    if (!script)
        return false;
    const std::uint64_t t = ticks;
    keys.set(script->keysAt(t));
    game->tick();
    if (keys.isDown(Key::F1))
        game->newGameRequested = true;
    // A form that was open after this tick.
    if (const std::uint32_t held = script->holdAfter(t); held > 0)
        world().hold(held);
    ++ticks;
    return true;
}

void WebGame::setPaused(bool on, std::uint32_t pageTime)
{
    if (on == paused)
        return;
    paused = on;
    if (on) {
        pausedPicture.show(picture, picture.paletteToPresent(), pauseCaption);
        return;
    }
    pausedPicture.hide(picture);
    // The ticks that fell due while paused are dropped.
    pageClock.tell(pageTime);
    game->resync();
}

void WebGame::formClosed(std::uint32_t pageTime)
{
    pageClock.tell(pageTime);
    game->resync();
    game->currentWorld().hold(holdAfterForm);
    recorder.held(holdAfterForm);
}

const std::array<std::uint8_t, 1024>& WebGame::paletteRgba()
{
    const auto& entries = picture.paletteToPresent().entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        rgba[4 * i] = entries[i].red;
        rgba[4 * i + 1] = entries[i].green;
        rgba[4 * i + 2] = entries[i].blue;
        rgba[4 * i + 3] = 255;
    }
    return rgba;
}

std::vector<int> WebGame::takeSounds()
{
    std::vector<int> out;
    out.swap(played);
    return out;
}

bool WebGame::checkBestScore()
{
    if (script)
        return false;
    const TickedWorld& w = game->currentWorld();
    const std::int32_t before = registration.bestScore();
    const bool offer =
        registration.checkBestScore(game->gameOver, w.shownScore(), static_cast<std::int32_t>(w.gamePlayTime()));
    // The best score is a finished game's, and the recording ends with it:
    // the registration may come games later, after worse ones.
    if (registration.bestScore() != before)
        bestRun = RegisteredRun{recorder.text(), registration.bestScore(), registration.bestGameTime()};
    return offer;
}

bool WebGame::registerAccepted()
{
    return !script && ScoreSubmission::registerCommandAccepted(game->currentWorld().showsTitle(), game->gameOver) &&
        registration.loginMayOpen();
}

SendStart WebGame::prepareSend(const std::string& user, const std::string& password, std::uint32_t lifetimePlayTime)
{
    const SendStart start = registration.prepareSend(user, password, lifetimePlayTime);
    sentRun.reset();
    const ScoreForm& form = registration.form();
    if (start == SendStart::send && bestRun && bestRun->score == form.score && bestRun->gameTime == form.gameTime)
        sentRun = bestRun;
    return start;
}

SendReaction WebGame::finishSend(const ReplyOutcome& outcome)
{
    // Only the plain "registered" answer names a registration of this
    // form's score and game time for the portal to prove.
    if (outcome.resultCode == resultRegistered && sentRun) {
        registeredRun = std::move(sentRun);
        bestRun.reset();
    }
    sentRun.reset();
    return registration.finishSend(outcome);
}

std::optional<WebGame::RegisteredRun> WebGame::takeRegisteredRun()
{
    std::optional<RegisteredRun> out;
    out.swap(registeredRun);
    return out;
}

std::uint32_t WebGame::runPlayTime() { return objects.playTimes.total + game->currentWorld().playTimeInProgress(); }

std::optional<std::pair<GameRecord, std::size_t>> WebGame::takeTableOffer(ScoreTable& table)
{
    if (!game->gameOver) {
        gameOffered = false;
        return std::nullopt;
    }
    if (gameOffered)
        return std::nullopt;
    gameOffered = true;
    const TickedWorld& w = game->currentWorld();
    const std::optional<std::size_t> place = table.placeFor(w.shownScore());
    if (!place)
        return std::nullopt;
    return std::pair{GameRecord{w.shownScore(), w.shownLevel(), w.chosenCharacter(), w.gamePlayTime(), {}, {}}, *place};
}

} // namespace vk::web

// SPDX-License-Identifier: GPL-3.0-or-later
// The C functions the page calls (vindelkast.js). One game at a time; text
// handed out stays valid until the next call that hands out text. The
// runner's trace and the program's texts add theirs beside these.

#include "platform/web/WebApi.h"

#include "core/demo/InputScript.h"
#include "core/score/FormBody.h"
#include "core/score/MachineFacts.h"
#include "core/score/RegistrationTexts.h"
#include "core/score/Reply.h"
#include "core/scoretable/ScoreTableFile.h"

#include "platform/web/WebGame.h"

#include <emscripten/emscripten.h>

#include <cctype>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using vk::web::WebGame;

namespace {

std::unique_ptr<WebGame> current;
// A proven game from the portal, watched while the player's own game
// stands still behind it.
std::unique_ptr<WebGame> watched;
std::optional<WebGame::RegisteredRun> upload;
std::string handedOut;
std::vector<int> sounds;
vk::SendReaction reaction;
vk::ScoreTable table;
std::optional<std::pair<vk::GameRecord, std::size_t>> offer;

// A watched recording whose keys have run out and whose game goes on
// (none the portal proved) ends this many ticks later.
constexpr std::uint64_t watchTail = 10 * 25;

std::string addressOf(const vk::PortalPage& page)
{
    // Same origin as the page: the path, and the query percent-encoded.
    std::string out = page.path;
    char sep = '?';
    for (const auto& [name, value] : page.query) {
        out += sep;
        sep = '&';
        out += name + '=';
        for (unsigned char c : value) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out += static_cast<char>(c);
            } else {
                static constexpr char hex[] = "0123456789ABCDEF";
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
    }
    return out;
}

} // namespace

namespace vk::web {

WebGame& currentGame() { return watched ? *watched : *current; }

const char* handOut(std::string text)
{
    handedOut = std::move(text);
    return handedOut.c_str();
}

} // namespace vk::web

using vk::web::handOut;

extern "C" {

EMSCRIPTEN_KEEPALIVE int vk_start(std::uint32_t pageTime, int withAudio)
{
    watched.reset();
    current.reset();
    current = std::make_unique<WebGame>(pageTime, withAudio != 0);
    return 1;
}

// A key script to replay; 0 when it cannot be read.
EMSCRIPTEN_KEEPALIVE int vk_start_replay(const char* scriptText)
{
    std::istringstream in{std::string(scriptText)};
    std::string error;
    auto script = vk::demo::InputScript::parse(in, error);
    if (!script)
        return 0;
    watched.reset();
    current.reset();
    current = std::make_unique<WebGame>(std::move(*script));
    return 1;
}

// Replays `ticks` ticks untraced, as the runner does without --trace.
EMSCRIPTEN_KEEPALIVE void vk_replay_run(double ticks)
{
    for (double t = 0; t < ticks; ++t) {
        current->replayStep();
        current->takeSounds();
    }
}
// The tick after which the script ends (its last line's).
EMSCRIPTEN_KEEPALIVE double vk_replay_last_tick() { return static_cast<double>(current->replayLastTick()); }

EMSCRIPTEN_KEEPALIVE int vk_tick(std::uint32_t pageTime, int keys)
{
    return current->tick(pageTime, static_cast<vk::demo::KeyMask>(keys)) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE std::uint32_t vk_next_due() { return current->nextTickDue(); }
EMSCRIPTEN_KEEPALIVE double vk_ticks_run() { return static_cast<double>(current->ticksRun()); }
EMSCRIPTEN_KEEPALIVE void vk_set_paused(int on, std::uint32_t pageTime) { current->setPaused(on != 0, pageTime); }
EMSCRIPTEN_KEEPALIVE int vk_is_paused() { return current->isPaused() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void vk_form_closed(std::uint32_t pageTime) { current->formClosed(pageTime); }
EMSCRIPTEN_KEEPALIVE void vk_new_game() { current->newGame(); }
// The page fell too far behind (a busy machine): the ticks due are dropped.
EMSCRIPTEN_KEEPALIVE void vk_resync(std::uint32_t pageTime) { current->resync(pageTime); }

// The picture and sounds are the watched game's while one is watched.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vk_pixels() { return vk::web::currentGame().screen().pixels; }
EMSCRIPTEN_KEEPALIVE int vk_width() { return vk::Screen::screenWidth; }
EMSCRIPTEN_KEEPALIVE int vk_height() { return vk::Screen::screenHeight; }
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vk_palette() { return vk::web::currentGame().paletteRgba().data(); }

// The sounds played since the last call: their count, then each by index.
EMSCRIPTEN_KEEPALIVE int vk_take_sounds()
{
    sounds = vk::web::currentGame().takeSounds();
    return static_cast<int>(sounds.size());
}
EMSCRIPTEN_KEEPALIVE int vk_sound(int i) { return sounds.at(static_cast<std::size_t>(i)); }

EMSCRIPTEN_KEEPALIVE const char* vk_demo() { return handOut(current->demo()); }

// The registration: the desktop's decisions, the page's form and fetch.
EMSCRIPTEN_KEEPALIVE void vk_registration_start(const char* lastLogin)
{
    current->submission().startUp(lastLogin != nullptr && *lastLogin ? std::optional<std::string>(lastLogin)
                                                                     : std::nullopt);
}
EMSCRIPTEN_KEEPALIVE int vk_check_best_score() { return current->checkBestScore() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int vk_register_accepted() { return current->registerAccepted() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int vk_login_may_open() { return current->submission().loginMayOpen() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* vk_login_caption() { return handOut(current->submission().loginCaption()); }
EMSCRIPTEN_KEEPALIVE const char* vk_login_user() { return handOut(current->submission().form().userName); }
EMSCRIPTEN_KEEPALIVE int vk_login_focus() { return static_cast<int>(current->submission().initialFocus()); }
EMSCRIPTEN_KEEPALIVE double vk_run_play_time() { return current->runPlayTime(); }

// 0 send (the body is then handed out by vk_form_body), 1 ignored, 2 user
// name too long, 3 password too long.
EMSCRIPTEN_KEEPALIVE int vk_prepare_send(const char* user, const char* password, std::uint32_t lifetimePlayTime)
{
    return static_cast<int>(current->prepareSend(user, password, lifetimePlayTime));
}
// The page cannot busy itself for the seconds the speed count takes, nor
// read its own file: it reports a speed of 0 and no program checksum.
EMSCRIPTEN_KEEPALIVE const char* vk_form_body()
{
    vk::MachineFacts facts;
    facts.processorName = vk::processorName();
    return handOut(vk::buildBody(current->submission().form(), facts));
}
// The portal's reply (status 200), or a failed exchange's code.
EMSCRIPTEN_KEEPALIVE void vk_finish_send(int failureCode, const char* text)
{
    const vk::ReplyOutcome outcome =
        failureCode == 0 ? vk::interpretReply(text) : vk::failedExchange(failureCode, text);
    reaction = current->finishSend(outcome);
}
EMSCRIPTEN_KEEPALIVE int vk_reaction_registered() { return reaction.registered ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE int vk_reaction_close() { return reaction.closeDialog ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE const char* vk_reaction_button() { return handOut(reaction.buttonText); }
EMSCRIPTEN_KEEPALIVE const char* vk_reaction_notice() { return handOut(reaction.notice); }
EMSCRIPTEN_KEEPALIVE int vk_reaction_page_count() { return static_cast<int>(reaction.pages.size()); }
EMSCRIPTEN_KEEPALIVE const char* vk_reaction_page(int i)
{
    return handOut(addressOf(reaction.pages.at(static_cast<std::size_t>(i))));
}
EMSCRIPTEN_KEEPALIVE void vk_score_registered() { current->clearRegisteredScore(); }

// The game the portal just registered, once: 1 when there is one, and then
// its upload's query and recording.
EMSCRIPTEN_KEEPALIVE int vk_take_upload()
{
    upload = current->takeRegisteredRun();
    return upload ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* vk_upload_query()
{
    return handOut(upload ? "score=" + std::to_string(upload->score) + "&gametime=" + std::to_string(upload->gameTime)
                          : std::string());
}
EMSCRIPTEN_KEEPALIVE const char* vk_upload_recording() { return handOut(upload ? upload->recording : std::string()); }

// Watching a recording as the desktop's --playdemo plays one: its seed, its
// keys, its holds and the ticks it drew; never counted, never registered.
// 0 when the recording cannot be read.
EMSCRIPTEN_KEEPALIVE int vk_watch_start(const char* recording, int withAudio)
{
    std::istringstream in{std::string(recording)};
    std::string error;
    auto script = vk::demo::InputScript::parse(in, error);
    if (!script)
        return 0;
    watched.reset();
    watched = std::make_unique<WebGame>(std::move(*script), withAudio != 0);
    return 1;
}
// One tick of the watched game: 0 when it is over (nothing ran), 1 ran
// undrawn, 2 ran and drawn.
EMSCRIPTEN_KEEPALIVE int vk_watch_step()
{
    if (!watched || watched->currentGame().gameOver || watched->ticksRun() > watched->replayLastTick() + watchTail)
        return 0;
    watched->replayStep();
    return watched->replayDrawn() ? 2 : 1;
}
EMSCRIPTEN_KEEPALIVE void vk_watch_stop() { watched.reset(); }

// The local table of best games, kept by the page as the desktop's file text.
EMSCRIPTEN_KEEPALIVE void vk_table_load(const char* text)
{
    std::string problem;
    bool newer = false;
    table = vk::parseScoreTable(text, problem, newer).value_or(vk::ScoreTable{});
}
EMSCRIPTEN_KEEPALIVE const char* vk_table_text() { return handOut(vk::formatScoreTable(table)); }
// A finished game that enters the table: its place (0 the best), or -1.
EMSCRIPTEN_KEEPALIVE int vk_table_offer()
{
    offer = current->takeTableOffer(table);
    return offer ? static_cast<int>(offer->second) : -1;
}
EMSCRIPTEN_KEEPALIVE int vk_table_offered_score() { return offer ? offer->first.score : 0; }
EMSCRIPTEN_KEEPALIVE int vk_table_enter(const char* name, const char* date)
{
    if (!offer)
        return -1;
    vk::GameRecord game = offer->first;
    game.name = vk::ScoreTable::keptName(name);
    game.date = date;
    offer.reset();
    const auto place = table.enter(game);
    return place ? static_cast<int>(*place) : -1;
}
EMSCRIPTEN_KEEPALIVE int vk_table_size() { return static_cast<int>(table.games().size()); }
// One game of the table as a tab-separated line: score, level, character,
// play time, date, name.
EMSCRIPTEN_KEEPALIVE const char* vk_table_row(int i)
{
    const vk::GameRecord& g = table.games().at(static_cast<std::size_t>(i));
    return handOut(std::to_string(g.score) + '\t' + std::to_string(g.level) + '\t' + std::to_string(g.character) +
                   '\t' + std::to_string(g.playTime) + '\t' + g.date + '\t' + g.name);
}

// The registration's texts, in this order.
EMSCRIPTEN_KEEPALIVE const char* vk_registration_text(int i)
{
    using namespace vk::registrationText;
    static constexpr const char* texts[] = {
        promptCaption,  promptQuestion, yes,     no,       userNameGroup, passwordGroup,     ok,
        cancel,         newUser,        sending, tryAgain, registered,    registeredCaption, userNameTooLong,
        passwordTooLong};
    return i >= 0 && i < static_cast<int>(std::size(texts)) ? texts[i] : "";
}

} // extern "C"

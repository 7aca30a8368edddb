// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/demo/DemoRecorder.h"

#include "core/files/OutputFile.h"

namespace vk::demo {

// A limit of 0 keeps a recording of any length; with an empty writer, finish() counts the game as
// lost.
DemoRecorder::DemoRecorder(const KeySource& keys, GameWriter gameWriter, std::size_t keptBytes)
    : source(keys), writer(std::move(gameWriter)), limit(keptBytes)
{}

DemoRecorder::DemoRecorder(const KeySource& keys, std::filesystem::path path)
    : DemoRecorder(keys, filesAt(std::move(path)))
{}

DemoRecorder::~DemoRecorder() { finish(); }

bool DemoRecorder::isDown(Key key) const
{
    const bool down = source.isDown(key);
    // Only keys the game asks for and finds down are gathered, until the tick's line is written.
    if (down)
        seen = static_cast<KeyMask>(seen | keyBit(key));
    return down;
}

void DemoRecorder::gameBuilt(std::uint32_t reading)
{
    // Must come before the counter moves on, since the previous game is written under its own
    // number.
    finish();
    tickOpen = false;
    openTickDrawn = false;
    script.begin(reading);
    ++games;
    seen = 0;
}

void DemoRecorder::tickBegins()
{
    // Closes a tick still open, so a caller may leave out tickEnds() between ticks.
    tickEnds();
    tickOpen = true;
}

void DemoRecorder::tickEnds()
{
    if (!tickOpen)
        return;
    tickOpen = false;
    const bool drawn = openTickDrawn;
    openTickDrawn = false;
    if (!script.isRecording())
        return;
    script.tickRan(seen, drawn);
    seen = 0;
    giveUpWhenTooLong();
}

void DemoRecorder::held(std::uint32_t n)
{
    tickEnds();
    script.held(n);
    giveUpWhenTooLong();
}

std::string DemoRecorder::textSoFar() const
{
    if (!tickOpen || !script.isRecording())
        return script.text();
    // Works on a copy, so the open tick can still gather keys and is not recorded twice.
    ScriptWriter withOpenTick = script;
    withOpenTick.tickRan(seen, openTickDrawn);
    return withOpenTick.text();
}

void DemoRecorder::giveUpWhenTooLong()
{
    // A script of exactly the limit is kept; one given up is no longer recording, so finish()
    // writes nothing and returns true.
    if (limit == 0 || !script.isRecording() || script.size() <= limit)
        return;
    script.end();
    ++givenUp;
}

bool DemoRecorder::finish()
{
    // May itself give up the script, hence before the check.
    tickEnds();
    if (!script.isRecording())
        return true;
    const std::string text = script.text();
    // Ended before writing, so a failed write is not tried again by the destructor.
    script.end();
    std::string error;
    if (!writer || !writer(games, text, error)) {
        ++lost;
        failure = error.empty() ? "not written" : error;
        return false;
    }
    ++written;
    return true;
}

std::filesystem::path DemoRecorder::pathFor(const std::filesystem::path& first, int game)
{
    // From run.txt, game 1 gets run.txt and game 2 run-2.txt.
    if (game <= 1)
        return first;
    std::filesystem::path p = first;
    p.replace_filename(first.stem().string() + "-" + std::to_string(game) + first.extension().string());
    return p;
}

DemoRecorder::GameWriter DemoRecorder::filesAt(std::filesystem::path first)
{
    return [first = std::move(first)](int game, const std::string& text, std::string& error) {
        const std::string path = pathFor(first, game).string();
        if (writeWholeFile(path, text, error))
            return true;
        error = path + ": " + error;
        return false;
    };
}

} // namespace vk::demo

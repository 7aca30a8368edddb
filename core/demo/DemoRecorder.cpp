// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/demo/DemoRecorder.h"

#include "core/demo/InputScript.h"
#include "core/files/OutputFile.h"

namespace vk::demo {

DemoRecorder::DemoRecorder(const KeySource& keys, GameWriter gameWriter) : source(keys), writer(std::move(gameWriter))
{}

DemoRecorder::DemoRecorder(const KeySource& keys, std::filesystem::path path)
    : DemoRecorder(keys, filesAt(std::move(path)))
{}

DemoRecorder::~DemoRecorder() { finish(); }

bool DemoRecorder::isDown(Key key) const
{
    const bool down = source.isDown(key);
    // F1 is the loop's, not the game's: it ends the recorded game.
    if (down && key != Key::F1)
        seen = static_cast<KeyMask>(seen | keyBit(key));
    return down;
}

void DemoRecorder::gameBuilt(std::uint32_t reading)
{
    finish();
    seed = reading;
    ++games;
    ticks = 0;
    lines.clear();
    lastWritten.reset();
    lateFrom.reset();
    seen = 0;
}

void DemoRecorder::tickRan(bool drawn)
{
    if (!seed)
        return;
    // Only the ticks whose keys differ from the line before.
    if (seen != lastWritten) {
        lines += std::to_string(ticks) + ' ' + formatKeys(seen) + '\n';
        lastWritten = seen;
        lastLineTick = ticks;
    }
    // A replay must leave exactly these ticks undrawn: animations and
    // blinking advance only on drawn pictures.
    if (drawn)
        closeLateRun();
    else if (!lateFrom)
        lateFrom = ticks;
    seen = 0;
    ++ticks;
}

// The run of undrawn ticks, if one is open, ends with the tick before
// `ticks`.
void DemoRecorder::closeLateRun()
{
    if (!lateFrom)
        return;
    const std::uint64_t last = ticks - 1;
    lines += "# late: " + std::to_string(*lateFrom);
    if (last != *lateFrom)
        lines += '-' + std::to_string(last);
    lines += '\n';
    lateFrom.reset();
}

void DemoRecorder::held(std::uint32_t n)
{
    if (seed && ticks > 0 && n > 0)
        lines += "# hold: " + std::to_string(ticks - 1) + ' ' + std::to_string(n) + '\n';
}

bool DemoRecorder::finish()
{
    if (!seed)
        return true;
    closeLateRun();
    std::string text = "# A game of 447 447  Vindelkast recorded in the window; replay it with\n"
                       "# vindelkast-sim --input FILE, or vindelkast --playdemo FILE.\n"
                       "# demo format: " +
        std::to_string(currentFormat) + "\n# seed: " + std::to_string(*seed) + '\n' + lines;
    // The last tick ends the script, so a replay runs exactly as long.
    if (ticks > 0 && lastLineTick + 1 < ticks)
        text += std::to_string(ticks - 1) + ' ' + formatKeys(lastWritten.value_or(0)) + '\n';
    seed.reset();
    lines.clear();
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

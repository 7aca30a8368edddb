// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/demo/DemoRecorder.h"

#include <fstream>

namespace vk::demo {

DemoRecorder::DemoRecorder(const KeySource& keys, std::filesystem::path path) : source(keys), firstPath(std::move(path))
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
    seen = 0;
}

void DemoRecorder::tickRan()
{
    if (!seed)
        return;
    // Only the ticks whose keys differ from the line before.
    if (seen != lastWritten) {
        lines += std::to_string(ticks) + ' ' + formatKeys(seen) + '\n';
        lastWritten = seen;
        lastLineTick = ticks;
    }
    seen = 0;
    ++ticks;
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
    std::string text = "# A game of 447 447  Vindelkast recorded in the window; replay it with\n"
                       "# vindelkast-sim --input FILE, or vindelkast --playdemo FILE.\n"
                       "# seed: " +
        std::to_string(*seed) + '\n' + lines;
    // The last tick ends the script, so a replay runs exactly as long.
    if (ticks > 0 && lastLineTick + 1 < ticks)
        text += std::to_string(ticks - 1) + ' ' + formatKeys(lastWritten.value_or(0)) + '\n';
    seed.reset();
    const std::filesystem::path path = pathFor(firstPath, games);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        return false;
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

} // namespace vk::demo

// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/demo/ScriptWriter.h"

#include "core/demo/InputScript.h"

namespace vk::demo {

void ScriptWriter::begin(std::uint32_t reading)
{
    seed = reading;
    lines.clear();
    ticks = 0;
    lastWritten.reset();
    lastLineTick = 0;
    lateFrom.reset();
}

void ScriptWriter::end()
{
    seed.reset();
    // Its memory goes too: a long game's lines may be megabytes.
    std::string().swap(lines);
}

void ScriptWriter::tickRan(KeyMask keys, bool drawn)
{
    if (!seed)
        return;
    // F1 is the loop's, not the game's: it ends the recorded game.
    keys = static_cast<KeyMask>(keys & ~keyBit(Key::F1));
    // Only the ticks whose keys differ from the line before.
    if (keys != lastWritten) {
        lines += std::to_string(ticks) + ' ' + formatKeys(keys) + '\n';
        lastWritten = keys;
        lastLineTick = ticks;
    }
    // A replay must leave exactly these ticks undrawn: animations and
    // blinking advance only on drawn pictures.
    if (drawn && lateFrom) {
        lines += lateLine(ticks - 1);
        lateFrom.reset();
    } else if (!drawn && !lateFrom) {
        lateFrom = ticks;
    }
    ++ticks;
}

// The run of undrawn ticks from lateFrom to `last`.
std::string ScriptWriter::lateLine(std::uint64_t last) const
{
    std::string line = "# late: " + std::to_string(*lateFrom);
    if (last != *lateFrom)
        line += '-' + std::to_string(last);
    return line + '\n';
}

void ScriptWriter::held(std::uint32_t n)
{
    if (seed && ticks > 0 && n > 0)
        lines += "# hold: " + std::to_string(ticks - 1) + ' ' + std::to_string(n) + '\n';
}

std::string ScriptWriter::text() const
{
    if (!seed)
        return {};
    std::string out = "# A game of 447 447  Vindelkast recorded " + origin +
        "; replay it with\n"
        "# vindelkast-sim --input FILE, or vindelkast --playdemo FILE.\n"
        "# demo format: " +
        std::to_string(currentFormat) + "\n# seed: " + std::to_string(*seed) + '\n' + lines;
    if (lateFrom)
        out += lateLine(ticks - 1);
    // The last tick ends the script, so a replay runs exactly as long.
    if (ticks > 0 && lastLineTick + 1 < ticks)
        out += std::to_string(ticks - 1) + ' ' + formatKeys(lastWritten.value_or(0)) + '\n';
    return out;
}

} // namespace vk::demo

// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time tool: turns a sound's text description into a wave file.
//
//   vk_synth INPUT.txt OUTPUT.wav
//
// The description format is documented in assets/sounds/README.md. The same
// description gives the same bytes on every machine.

#include "tools/synth/Description.h"
#include "tools/synth/Render.h"
#include "tools/synth/WaveWriter.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

// Reads the whole input, parses it, renders and encodes it in memory, and only then opens the
// output. A description that fails to parse therefore leaves an existing output file untouched.
// Messages go to stderr; the exit status is 2 for wrong usage, 1 for a failed read, parse or
// write, and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vk_synth INPUT.txt OUTPUT.wav\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const vk::synth::ParseResult parsed = vk::synth::parseDescription(text);
    if (!parsed.description) {
        if (parsed.error.line > 0)
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], parsed.error.line, parsed.error.message.c_str());
        else
            std::fprintf(stderr, "%s: %s\n", argv[1], parsed.error.message.c_str());
        return 1;
    }
    const vk::synth::Description& sound = *parsed.description;
    vk::synth::WaveInfo info;
    info.entries.emplace_back("INAM", sound.name);
    if (!sound.comment.empty())
        info.entries.emplace_back("ICMT", sound.comment);
    // The entries are always built, but writeWave gets them only when the description asks for
    // info.
    const auto bytes = vk::synth::writeWave(sound.rate, vk::synth::renderSamples(sound), sound.info ? &info : nullptr);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so it must precede the check for a late write error to be
    // seen. A failed open is caught by the same check.
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return 1;
    }
    return 0;
}

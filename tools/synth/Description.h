// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sound as its text description gives it: a few settings for the whole
// sound and a list of voices that are mixed together. The format is
// documented in assets/sounds/README.md.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::synth {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// A value that moves from `from` to `to` over a voice (or over each note).
struct Sweep {
    double from = 0.0;
    double to = 0.0;
    bool exponential = true; // equal ratios in equal times, as the ear hears pitch
};

// Attack (s) rising linearly from 0 to 1, decay (s) falling on a curve to
// the sustain level, and release (s) falling on a curve to 0 at the end.
struct Envelope {
    double attack = 0.002;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.005;
};

struct Note {
    double frequency = 0.0; // 0 is a rest
    double steps = 1.0;
};

struct Voice {
    int line = 0; // of the "voice" line, for messages
    Waveform waveform = Waveform::Sine;
    double start = 0.0;
    double duration = 0.0; // of the whole voice, notes included
    std::optional<Sweep> pitch;
    std::vector<Note> notes; // empty for a single tone
    double step = 0.0;       // seconds per note step
    double volume = 1.0;
    Sweep duty{0.5, 0.5, false};
    Envelope envelope;
    double vibratoRate = 0.0;  // Hz
    double vibratoDepth = 0.0; // semitones
    std::optional<Sweep> lowpass;
    std::optional<Sweep> highpass;
    std::uint32_t seed = 1;

    double end() const { return start + duration; }
};

struct Description {
    std::string name;
    std::string comment;
    std::uint32_t rate = 11025;
    double level = 0.8;           // peak of the finished sound, as a fraction of full scale
    double fadeMs = 4.0;          // fade at each end, so that the sound starts and ends on silence
    bool info = false;            // append a LIST/INFO chunk naming the sound
    std::optional<double> length; // seconds; by default the end of the last voice
    std::vector<Voice> voices;

    double seconds() const;
};

struct ParseError {
    int line = 0; // 0 when the fault is not on one line
    std::string message;
};

struct ParseResult {
    std::optional<Description> description;
    ParseError error;
};

ParseResult parseDescription(std::string_view text);

// The frequency of a note name such as "A4" (440 Hz), "C#5" or "Bb3";
// nothing when the text is not a note name.
std::optional<double> noteFrequency(std::string_view name);

} // namespace vk::synth

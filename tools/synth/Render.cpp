// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/synth/Render.h"

#include "tools/synth/Math.h"
#include "tools/synth/Noise.h"

#include <algorithm>
#include <cmath>

namespace vk::synth {

namespace {

// Renders voices one after another into a shared buffer of doubles, then fades, scales and
// quantises the sum. For a sample, VoiceRenderer::addTo picks a frequency, runs the oscillator,
// applies envelope and volume, and filters the result before adding it to the mix. Phase, noise
// and filter state carry over from one sample to the next, so samples must be computed in order
// and a renderer serves for a single pass. Scaling comes last, since the peak is known only once
// the voices are summed and faded.
double sweepAt(const Sweep& s, double u)
{
    // Equal ends skip the arithmetic, which keeps a constant exact and avoids 0/0 for a sweep from
    // 0 to 0.
    if (s.from == s.to)
        return s.from;
    // Both ends must be nonzero and of one sign. From 880 to 440, u = 0.5 gives about 622, where a
    // linear sweep gives 660.
    if (s.exponential)
        return s.from * exp2(u * log2(s.to / s.from));
    return s.from + (s.to - s.from) * u;
}

// Removes the step of a naive edge that falls within one sample, which is
// what makes naive square and saw waves sound harsh at low sample rates.
double polyBlep(double t, double dt)
{
    // Just after the edge the correction climbs from -1 to 0, and just before the next one from 0
    // to 1, so added to a jump from -1 to 1 it makes both sides meet near 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double wrap(double t) { return t - std::floor(t); }

// One-pole low-pass state; the high-pass is the input less its low-pass.
struct OnePole {
    double state = 0.0;
    double run(double x, double cutoff, double rate)
    {
        const double a = 1.0 - exp(-2.0 * pi * cutoff / rate);
        state += a * (x - state);
        return state;
    }
};

class VoiceRenderer {
public:
    VoiceRenderer(const Voice& v, double sampleRate) : voice(v), rate(sampleRate), noise(v.seed)
    {
        // The oscillator draws a new value only when the phase wraps, so the first period needs
        // one beforehand.
        held = noise.nextSigned();
    }

    void addTo(std::vector<double>& mix)
    {
        const auto first = static_cast<std::size_t>(std::floor(voice.start * rate + 0.5));
        const auto count = static_cast<std::size_t>(std::floor(voice.duration * rate + 0.5));
        std::size_t note = 0;
        double noteStart = 0.0;
        // A voice that runs past the end of the mix is cut off there.
        for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double u = t / voice.duration;
            double frequency = 0.0;
            double spanTime = t;
            double spanLength = voice.duration;
            if (!voice.notes.empty()) {
                // A loop, as one sample may step over several very short notes. The last note is
                // held until the voice ends.
                while (note + 1 < voice.notes.size() && t >= noteStart + voice.notes[note].steps * voice.step) {
                    noteStart += voice.notes[note].steps * voice.step;
                    ++note;
                }
                frequency = voice.notes[note].frequency;
                // The envelope restarts with the note, while duty and filter sweeps follow u
                // across the whole voice.
                spanTime = t - noteStart;
                spanLength = voice.notes[note].steps * voice.step;
            } else if (voice.pitch) {
                frequency = sweepAt(*voice.pitch, u);
            } else {
                frequency = rate; // white noise: a new value at every sample
            }
            double x = 0.0;
            // A rest leaves the phase where it was, yet the filters below still run on 0 so that
            // their tails die away.
            if (frequency > 0.0) {
                if (voice.vibratoDepth > 0.0)
                    frequency *= exp2(voice.vibratoDepth / 12.0 * sineTurns(voice.vibratoRate * t));
                x = oscillator(frequency / rate, sweepAt(voice.duty, u));
                x *= envelopeGain(voice.envelope, spanTime, spanLength) * voice.volume;
            }
            if (voice.lowpass)
                x = lowpass.run(x, sweepAt(*voice.lowpass, u), rate);
            if (voice.highpass)
                x -= highpassBase.run(x, sweepAt(*voice.highpass, u), rate);
            mix[first + i] += x;
        }
    }

private:
    const Voice& voice;
    double rate;
    double phase = 0.0;
    Noise noise;
    double held = 0.0;
    OnePole lowpass;
    OnePole highpassBase;

    double oscillator(double dt, double duty)
    {
        const double t = phase;
        phase += dt;
        // Taken before wrap() hides the overflow. White noise has dt = 1 and so wraps at each
        // call.
        const bool wrapped = phase >= 1.0;
        phase = wrap(phase);
        switch (voice.waveform) {
        case Waveform::Sine: return sineTurns(t);
        case Waveform::Triangle: return t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
        case Waveform::Saw: return 2.0 * t - 1.0 - polyBlep(t, dt);
        // One correction serves the rise at phase 0, the other the fall at duty. With duty 0.25
        // the mean is -0.5, so the levels become 1.5 and -0.5.
        case Waveform::Square:
            // Less its mean: a narrow pulse would otherwise carry a DC offset
            // that thumps at every note and eats the headroom.
            return (t < duty ? 1.0 : -1.0) + polyBlep(t, dt) - polyBlep(wrap(t + 1.0 - duty), dt) - (2.0 * duty - 1.0);
        case Waveform::Noise: {
            const double value = held;
            if (wrapped)
                held = noise.nextSigned();
            return value;
        }
        }
        return 0.0;
    }
};

} // namespace

// Release multiplies whatever gain attack, decay or sustain has reached, so a span too short for
// its attack still fades from there without a jump.
double envelopeGain(const Envelope& e, double t, double duration)
{
    double gain = e.sustain;
    if (e.attack > 0.0 && t < e.attack) {
        gain = t / e.attack;
    } else if (e.decay > 0.0 && t - e.attack < e.decay) {
        const double left = 1.0 - (t - e.attack) / e.decay;
        gain = e.sustain + (1.0 - e.sustain) * left * left;
    }
    if (e.release > 0.0 && t > duration - e.release) {
        // Without the lower bound, a time past the end would give a negative value whose square
        // grows again.
        const double left = std::max(0.0, (duration - t) / e.release);
        gain *= left * left;
    }
    return gain;
}

std::vector<double> renderMix(const Description& description)
{
    const double rate = description.rate;
    // The small subtraction keeps rounding error just above a whole number from adding a sample.
    const auto length = static_cast<std::size_t>(std::ceil(description.seconds() * rate - 1e-9));
    // Two samples at least, so that the upper bound of the clamp below is never less than 1.
    std::vector<double> mix(std::max<std::size_t>(length, 2), 0.0);
    for (const Voice& voice : description.voices)
        VoiceRenderer(voice, rate).addTo(mix);

    // 4 ms at 11025 Hz is 44.1, hence 44 samples. Even a fade of 0 covers one sample, which puts
    // both ends at 0.
    const std::size_t fade = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::floor(description.fadeMs * rate / 1000.0 + 0.5)), 1, mix.size() / 2);
    for (std::size_t i = 0; i < fade; ++i) {
        const double gain = static_cast<double>(i) / static_cast<double>(fade);
        mix[i] *= gain;
        mix[mix.size() - 1 - i] *= gain;
    }

    double peak = 0.0;
    for (const double x : mix)
        peak = std::max(peak, std::fabs(x));
    // A silent mix is left alone, as scaling it would divide by 0.
    if (peak > 0.0)
        for (double& x : mix)
            x *= description.level / peak;
    return mix;
}

std::vector<std::uint8_t> renderSamples(const Description& description)
{
    const std::vector<double> mix = renderMix(description);
    std::vector<std::uint8_t> samples(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // The range 1 to 255 is symmetrical about 128; a peak of 0.8 is stored as 230.
        const double v = std::clamp(std::floor(128.0 + 127.0 * mix[i] + 0.5), 1.0, 255.0);
        samples[i] = static_cast<std::uint8_t>(v);
    }
    return samples;
}

} // namespace vk::synth

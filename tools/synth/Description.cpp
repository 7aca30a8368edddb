// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/synth/Description.h"

#include "tools/synth/Math.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <set>

namespace vk::synth {

// Turns the line-based text description of a sound into a Description with its voices, or into an
// error with a line number. Keys before the first 'voice' line set values of the whole sound, and
// later ones belong to the voice started last. Single values are checked as they are read, but
// rules that tie several keys together wait until the voice is closed by the next 'voice' line or
// by the end of the text. The first fault sets a flag that stops the reading, and its message is
// the one reported.
double Description::seconds() const
{
    // A given length wins even when a voice ends later; without one, the sound lasts until its
    // last voice ends.
    if (length)
        return *length;
    double end = 0.0;
    for (const Voice& v : voices)
        end = std::max(end, v.end());
    return end;
}

// Accepts a letter in either case, an optional '#' or 'b' and exactly one octave digit; anything
// else gives no value. The octave is the written one even when the accidental crosses its border:
// Cb4 is number 59, the same as B3.
std::optional<double> noteFrequency(std::string_view name)
{
    static constexpr int semitoneOfLetter[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2)
        return std::nullopt;
    // Clearing bit 0x20 turns a lower-case ASCII letter into its capital, so "c4" and "C4" are the
    // same note.
    const char letter = static_cast<char>(name[0] & ~0x20);
    if (letter < 'A' || letter > 'G')
        return std::nullopt;
    int semitone = semitoneOfLetter[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // The digit must be the last character. For "C#" i is already 2, so the length test fails
    // first and name[i] is not read past the end.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9')
        return std::nullopt;
    const int octave = name[i] - '0';
    // C4 is number 60 and A4 is 69, which gives 440 Hz. Bb3 is 12 * 4 + 10 = 58, eleven semitones
    // below A4, or about 233.1 Hz.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * exp2(static_cast<double>(midi - 69) / 12.0);
}

namespace {

// Builds messages by appending: GCC 12 warns falsely about the temporaries
// of chained string additions.
std::string join(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (const std::string_view part : parts)
        out.append(part);
    return out;
}

// Dropping '\r' as well lets text with Windows line ends parse like any other. The result is a
// view into the caller's text, not a copy.
std::string_view trim(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// A comment starts with a '#' that begins a word; the '#' of a sharp (F#4)
// stays part of its note.
std::string_view withoutComment(std::string_view line)
{
    // This runs before the key is known, so it also cuts the free text of 'name' and 'comment':
    // "name Take #1" is read as "Take".
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

std::vector<std::string_view> split(std::string_view s)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r'))
            ++i;
        const std::size_t begin = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r')
            ++i;
        if (i > begin)
            words.push_back(s.substr(begin, i - begin));
    }
    return words;
}

// Reads one description, line by line; the first fault ends the reading.
class Parser {
public:
    ParseResult run(std::string_view text)
    {
        std::size_t pos = 0;
        // A last line without a newline is still read, because min turns a failed find into the
        // end of the text. For "a\nb" the lines start at 0 and 2, and pos then becomes 4, past the
        // size of 3. Text that ends in a newline gives one more empty line, which is skipped.
        while (pos <= text.size() && !failed) {
            const std::size_t newline = std::min(text.find('\n', pos), text.size());
            ++line;
            parseLine(text.substr(pos, newline - pos));
            pos = newline + 1;
        }
        // No further 'voice' line follows the last voice, so it is closed here. This must come
        // before the checks on the whole sound.
        if (!failed)
            finishVoice();
        if (!failed)
            finishDescription();
        ParseResult result;
        if (failed)
            result.error = error;
        else
            result.description = std::move(description);
        return result;
    }

private:
    Description description;
    // Points at the last element of description.voices, or is null before the first voice. Adding
    // a voice can move the elements, so the pointer must be taken again after each push_back.
    Voice* voice = nullptr;
    // The keys given so far in the current section, emptied when a voice starts, so each voice may
    // use the same keys once. std::less<> allows a lookup by string_view without building a
    // string.
    std::set<std::string, std::less<>> seenKeys;
    int line = 0;
    bool failed = false;
    ParseError error;

    // Keeps the first fault and ignores later ones, so callers may carry on after a failure
    // without spoiling the message. Without atLine the current line is reported; 0 is used for
    // faults of the sound as a whole.
    void fail(std::string message, int atLine = -1)
    {
        if (failed)
            return;
        failed = true;
        error = {atLine < 0 ? line : atLine, std::move(message)};
    }

    void parseLine(std::string_view raw)
    {
        const std::string_view content = trim(withoutComment(raw));
        if (content.empty())
            return;
        const auto words = split(content);
        const std::string_view key = words[0];
        const std::vector<std::string_view> args(words.begin() + 1, words.end());
        // Handled before the check for repeated keys, since 'voice' is the one key that may come
        // many times.
        if (key == "voice") {
            startVoice(args);
            return;
        }
        if (seenKeys.contains(key)) {
            fail(join({"'", key, "' is given twice"}));
            return;
        }
        seenKeys.emplace(key);
        // The text after the key is passed on beside the split words, because a name or comment
        // keeps the spacing between its words.
        if (isGlobalKey(key)) {
            if (voice != nullptr)
                fail(join({"'", key, "' belongs before the first voice"}));
            else
                parseGlobal(key, args, trim(content.substr(key.size())));
        } else if (isVoiceKey(key)) {
            if (voice == nullptr)
                fail(join({"'", key, "' belongs to a voice: start one with 'voice WAVEFORM'"}));
            else
                parseVoiceKey(key, args);
        } else {
            fail(join({"unknown key '", key, "'"}));
        }
    }

    // This list and the next decide which section a key belongs to. A new key needs an entry here
    // and a branch in the matching parse method; with the entry alone it would be accepted and do
    // nothing.
    static bool isGlobalKey(std::string_view key)
    {
        return key == "name" || key == "comment" || key == "rate" || key == "level" || key == "fade" || key == "info" ||
            key == "length";
    }

    static bool isVoiceKey(std::string_view key)
    {
        return key == "at" || key == "for" || key == "pitch" || key == "notes" || key == "step" || key == "volume" ||
            key == "duty" || key == "envelope" || key == "vibrato" || key == "lowpass" || key == "highpass" ||
            key == "seed";
    }

    // Callers index args only after this returns true; on false the fault has already been
    // recorded.
    bool count(std::string_view key, const std::vector<std::string_view>& args, std::size_t low, std::size_t high)
    {
        if (args.size() >= low && args.size() <= high)
            return true;
        const std::string expected =
            low == high ? std::to_string(low) : join({std::to_string(low), " to ", std::to_string(high)});
        fail(join({"'", key, "' takes ", expected, high == 1 ? " value" : " values"}));
        return false;
    }

    std::optional<double> number(std::string_view word, double low, double high, std::string_view what)
    {
        double value = 0.0;
        const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word must be used up, so "3x" is refused. from_chars also reads "inf" and
        // "nan", and a NaN would slip through the range test below because both comparisons are
        // false for it.
        if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
            fail(join({"'", word, "' is not a number"}));
            return std::nullopt;
        }
        // Both bounds are themselves allowed.
        if (value < low || value > high) {
            char range[96];
            std::snprintf(range, sizeof range, "%g to %g", low, high);
            fail(join({what, " must be ", range, ", not ", word}));
            return std::nullopt;
        }
        return value;
    }

    // A frequency in Hz or a note name.
    std::optional<double> frequency(std::string_view word, std::string_view what)
    {
        // Notes are tried first, and no plain number starts with a note letter, so "440" falls
        // through to the number. A misspelt note such as "H4" is therefore reported as not being a
        // number.
        if (auto note = noteFrequency(word))
            return note;
        return number(word, 1.0, 100000.0, what);
    }

    // "A [B] [lin|exp]": a fixed value or a sweep.
    std::optional<Sweep> sweep(std::string_view key, std::vector<std::string_view> args, bool exponential)
    {
        // The optional last word overrides the caller's default curve. It is taken off the local
        // copy of args before counting, so "C4 C5 lin" counts as two values.
        if (!args.empty() && (args.back() == "lin" || args.back() == "exp")) {
            exponential = args.back() == "exp";
            args.pop_back();
        }
        if (!count(key, args, 1, 2))
            return std::nullopt;
        const auto from = frequency(args[0], key);
        // A single value serves as both ends, which makes a sweep that stays constant.
        const auto to = args.size() == 2 ? frequency(args[1], key) : from;
        if (!from || !to)
            return std::nullopt;
        return Sweep{*from, *to, exponential};
    }

    void parseGlobal(std::string_view key, const std::vector<std::string_view>& args, std::string_view rest)
    {
        if (key == "name" || key == "comment") {
            if (rest.empty())
                fail(join({"'", key, "' needs a text"}));
            // Checks the bytes as unsigned, since a byte above 0x7F would be negative where char
            // is signed. A tab between words is refused too. After a fault the text is still
            // stored, but run then returns only the error.
            for (const char c : rest)
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
                    fail(join({"'", key, "' must be plain printable ASCII"}));
            (key == "name" ? description.name : description.comment) = std::string(rest);
        } else if (key == "rate") {
            if (count(key, args, 1, 1)) {
                // Compared as text, so another spelling of the same number, such as "16000.0", is
                // refused.
                if (args[0] == "11025")
                    description.rate = 11025;
                else if (args[0] == "16000")
                    description.rate = 16000;
                else
                    fail(join({"rate must be 11025 or 16000, not ", args[0]}));
            }
        } else if (key == "level") {
            if (count(key, args, 1, 1))
                if (auto v = number(args[0], 0.01, 1.0, "level"))
                    description.level = *v;
        } else if (key == "fade") {
            if (count(key, args, 1, 1))
                if (auto v = number(args[0], 0.0, 100.0, "fade"))
                    description.fadeMs = *v;
        } else if (key == "info") {
            if (count(key, args, 1, 1)) {
                if (args[0] == "yes" || args[0] == "no")
                    description.info = args[0] == "yes";
                else
                    fail("info must be yes or no");
            }
        } else if (key == "length") {
            if (count(key, args, 1, 1))
                if (auto v = number(args[0], 0.001, 10.0, "length"))
                    description.length = *v;
        }
    }

    void startVoice(const std::vector<std::string_view>& args)
    {
        if (!count("voice", args, 1, 1))
            return;
        // The previous voice must be checked while voice and seenKeys still describe it; both are
        // replaced further down.
        finishVoice();
        if (failed)
            return;
        static constexpr std::pair<std::string_view, Waveform> names[] = {{"sine", Waveform::Sine},
                                                                          {"square", Waveform::Square},
                                                                          {"triangle", Waveform::Triangle},
                                                                          {"saw", Waveform::Saw},
                                                                          {"noise", Waveform::Noise}};
        const auto found =
            std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return n.first == args[0]; });
        if (found == std::end(names)) {
            fail(join({"unknown waveform '", args[0], "' (sine, square, triangle, saw or noise)"}));
            return;
        }
        Voice v;
        v.line = line;
        v.waveform = found->second;
        // The default seed is the voice's position counted from 1, so two noise voices without a
        // 'seed' line get different seeds.
        v.seed = static_cast<std::uint32_t>(description.voices.size() + 1);
        description.voices.push_back(v);
        voice = &description.voices.back();
        seenKeys.clear();
        seenKeys.emplace("voice");
    }

    void parseVoiceKey(std::string_view key, const std::vector<std::string_view>& args)
    {
        Voice& v = *voice;
        if (key == "at") {
            if (count(key, args, 1, 1))
                if (auto t = number(args[0], 0.0, 10.0, "at"))
                    v.start = *t;
        } else if (key == "for") {
            if (count(key, args, 1, 1))
                if (auto t = number(args[0], 0.001, 10.0, "for"))
                    v.duration = *t;
        } else if (key == "step") {
            if (count(key, args, 1, 1))
                if (auto t = number(args[0], 0.001, 10.0, "step"))
                    v.step = *t;
        } else if (key == "pitch") {
            // Pitch and filter sweeps are exponential unless the line says 'lin'. A faulty line
            // stores an empty value, but the fault is recorded by then.
            v.pitch = sweep(key, args, true);
        } else if (key == "lowpass") {
            v.lowpass = sweep(key, args, true);
        } else if (key == "highpass") {
            v.highpass = sweep(key, args, true);
        } else if (key == "notes") {
            parseNotes(args);
        } else if (key == "volume") {
            if (count(key, args, 1, 1))
                if (auto x = number(args[0], 0.0, 10.0, "volume"))
                    v.volume = *x;
        } else if (key == "duty") {
            // The waveform is known from the 'voice' line, so this can be refused at once,
            // whatever the order of the other keys.
            if (v.waveform != Waveform::Square) {
                fail("'duty' is for square voices");
            } else if (count(key, args, 1, 2)) {
                const auto from = number(args[0], 0.01, 0.99, "duty");
                const auto to = args.size() == 2 ? number(args[1], 0.01, 0.99, "duty") : from;
                if (from && to)
                    v.duty = {*from, *to, false};
            }
        } else if (key == "envelope") {
            if (count(key, args, 4, 4)) {
                const auto a = number(args[0], 0.0, 10.0, "attack");
                const auto d = number(args[1], 0.0, 10.0, "decay");
                const auto s = number(args[2], 0.0, 1.0, "sustain");
                const auto r = number(args[3], 0.0, 10.0, "release");
                // The envelope is set only when all four values are good.
                if (a && d && s && r)
                    v.envelope = {*a, *d, *s, *r};
            }
        } else if (key == "vibrato") {
            if (count(key, args, 2, 2)) {
                const auto rate = number(args[0], 0.0, 100.0, "vibrato rate");
                const auto depth = number(args[1], 0.0, 12.0, "vibrato depth");
                if (rate && depth) {
                    v.vibratoRate = *rate;
                    v.vibratoDepth = *depth;
                }
            }
        } else if (key == "seed") {
            // A double holds each whole number in this range exactly. A fraction is cut off, so
            // "2.7" gives seed 2, and the lower bound of 1 keeps the result from becoming 0.
            if (v.waveform != Waveform::Noise)
                fail("'seed' is for noise voices");
            else if (count(key, args, 1, 1))
                if (auto s = number(args[0], 1.0, 4294967295.0, "seed"))
                    v.seed = static_cast<std::uint32_t>(*s);
        }
    }

    // "C5 E5 G5*2 . C6*4": note names, "." for a rest, "*n" for n steps.
    void parseNotes(const std::vector<std::string_view>& args)
    {
        if (args.empty()) {
            fail("'notes' needs at least one note");
            return;
        }
        for (const std::string_view word : args) {
            Note note;
            std::string_view name = word;
            // "G5*2" splits into the name "G5" and 2 steps, and ".*3" is a rest of 3 steps.
            // Nothing after the star is a fault, as an empty word is not a number. Without a star
            // the note keeps its default length.
            if (const auto star = word.find('*'); star != std::string_view::npos) {
                name = word.substr(0, star);
                const auto steps = number(word.substr(star + 1), 0.01, 1000.0, "note length");
                if (!steps)
                    return;
                note.steps = *steps;
            }
            if (name != ".") {
                const auto f = noteFrequency(name);
                if (!f) {
                    fail(join({"'", name, "' is not a note (like C4, F#5, Bb3) or '.'"}));
                    return;
                }
                note.frequency = *f;
            }
            voice->notes.push_back(note);
        }
    }

    // Checks the rules that need the whole voice, whose keys may come in any order. Faults are
    // reported at the 'voice' line, since the reading has by then moved on to the next voice or to
    // the end of the text.
    void finishVoice()
    {
        if (voice == nullptr)
            return;
        Voice& v = *voice;
        const int at = v.line;
        // seenKeys tells whether a key was given, which the plain numbers stored in the voice
        // cannot.
        const bool hasFor = seenKeys.contains("for");
        const bool hasStep = seenKeys.contains("step");
        if (!v.notes.empty()) {
            if (hasFor || v.pitch)
                fail("a voice with notes takes neither 'for' nor 'pitch'", at);
            else if (!hasStep)
                fail("a voice with notes needs 'step' (seconds per step)", at);
            // A voice with notes gets its duration from them: "C5*2 .*3" with a step of 0.1 lasts
            // 5 * 0.1 = 0.5 seconds.
            double steps = 0.0;
            for (const Note& n : v.notes)
                steps += n.steps;
            v.duration = steps * v.step;
        } else {
            if (hasStep)
                fail("'step' is for voices with notes", at);
            else if (!hasFor)
                fail("the voice needs 'for' (its length in seconds) or 'notes'", at);
            else if (!v.pitch && v.waveform != Waveform::Noise)
                fail("the voice needs 'pitch'", at);
        }
        checkFrequencies(v);
        // Marks the voice as closed, so that a further call does nothing until another one starts.
        voice = nullptr;
    }

    // Relies on the rate being settled: global keys are refused once a voice has started, so it
    // cannot change after this check.
    void checkFrequencies(const Voice& v)
    {
        const double nyquist = static_cast<double>(description.rate) / 2.0;
        // The factor by which vibrato can raise the pitch: 1 at depth 0, 2 at depth 12. At a rate
        // of 11025 the limit for a tone is 5512.5 Hz, so with depth 12 its highest pitch may be
        // 2756.25 Hz.
        const double vibrato = exp2(v.vibratoDepth / 12.0);
        double highest = 0.0;
        if (v.pitch)
            highest = std::max(v.pitch->from, v.pitch->to);
        for (const Note& n : v.notes)
            highest = std::max(highest, n.frequency);
        // Noise draws a new value at its pitch, which may go up to the sample rate.
        const double limit = v.waveform == Waveform::Noise ? 2.0 * nyquist : nyquist;
        if (highest * vibrato > limit)
            fail(join({"the pitch goes above ", std::to_string(static_cast<int>(limit)),
                       " Hz, which this rate cannot carry"}),
                 v.line);
        // Filters must stay strictly below half the rate, for noise voices too, whereas a pitch
        // may lie exactly on its limit.
        for (const auto& filter : {v.lowpass, v.highpass})
            if (filter && std::max(filter->from, filter->to) >= nyquist)
                fail(join({"a filter's cutoff must stay below ", std::to_string(static_cast<int>(nyquist)), " Hz"}),
                     v.line);
    }

    void finishDescription()
    {
        if (description.name.empty())
            fail("the sound needs a 'name'", 0);
        else if (description.voices.empty())
            fail("the sound needs at least one voice", 0);
    }
};

} // namespace

// Each call uses a new Parser, because run does not reset the state it leaves behind.
ParseResult parseDescription(std::string_view text) { return Parser().run(text); }

} // namespace vk::synth

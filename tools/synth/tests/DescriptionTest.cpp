// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/synth/Description.h"

#include <gtest/gtest.h>

#include <string>

namespace vk::synth {
namespace {

// Feeds small descriptions to the parser and checks the fields, defaults and faults that come
// back. Tests of valid input go through parseOk, which records a failure with the parser's own
// message and then returns an empty Description, so the caller carries on with defaults. Tests of
// faulty input call parseDescription directly and look at the error's line and text. Note names
// are also checked on their own through noteFrequency.
Description parseOk(const std::string& text)
{
    const ParseResult r = parseDescription(text);
    // EXPECT, because the ASSERT macros return without a value and so cannot be used in a function
    // that returns one.
    EXPECT_TRUE(r.description) << r.error.line << ": " << r.error.message;
    return r.description.value_or(Description{});
}

TEST(DescriptionTest, ReadsSettingsAndVoices)
{
    const Description d = parseOk(R"(# a comment line
name  Box hit    # trailing comment
comment made for the tests
rate 16000
level 0.5
fade 2
info yes
length 0.4

voice square
  at 0.1
  for 0.2
  pitch 880 A4 lin
  duty 0.5 0.25
  envelope 0.01 0.02 0.5 0.03
  vibrato 6 0.5
  lowpass 3000
  volume 0.7
voice noise
  for 0.1
  seed 42
  highpass 500 2000
)");
    // The run of spaces after the key and the trailing comment are dropped, while the space inside
    // the name stays.
    EXPECT_EQ(d.name, "Box hit");
    EXPECT_EQ(d.comment, "made for the tests");
    EXPECT_EQ(d.rate, 16000u);
    EXPECT_DOUBLE_EQ(d.level, 0.5);
    EXPECT_DOUBLE_EQ(d.fadeMs, 2.0);
    EXPECT_TRUE(d.info);
    // The voices end at 0.3 s (0.1 + 0.2), so 0.4 can only come from the length setting.
    EXPECT_DOUBLE_EQ(d.seconds(), 0.4);
    // ASSERT stops the test here if a voice is missing, before the indexing below.
    ASSERT_EQ(d.voices.size(), 2u);

    const Voice& sq = d.voices[0];
    EXPECT_EQ(sq.waveform, Waveform::Square);
    EXPECT_EQ(sq.line, 10);
    EXPECT_DOUBLE_EQ(sq.start, 0.1);
    EXPECT_DOUBLE_EQ(sq.duration, 0.2);
    ASSERT_TRUE(sq.pitch);
    EXPECT_DOUBLE_EQ(sq.pitch->from, 880.0);
    EXPECT_NEAR(sq.pitch->to, 440.0, 1e-9);
    EXPECT_FALSE(sq.pitch->exponential);
    EXPECT_DOUBLE_EQ(sq.duty.to, 0.25);
    EXPECT_DOUBLE_EQ(sq.envelope.sustain, 0.5);
    EXPECT_DOUBLE_EQ(sq.envelope.release, 0.03);
    EXPECT_DOUBLE_EQ(sq.vibratoDepth, 0.5);
    ASSERT_TRUE(sq.lowpass);
    // A single cutoff is a sweep that ends on the value given.
    EXPECT_DOUBLE_EQ(sq.lowpass->to, 3000.0);
    EXPECT_FALSE(sq.highpass);

    const Voice& n = d.voices[1];
    EXPECT_EQ(n.waveform, Waveform::Noise);
    EXPECT_FALSE(n.pitch); // noise without a pitch is white
    EXPECT_EQ(n.seed, 42u);
    ASSERT_TRUE(n.highpass);
    // Without "lin" a sweep is exponential; the square voice's pitch above covers the other case.
    EXPECT_TRUE(n.highpass->exponential);
}

TEST(DescriptionTest, DefaultsAndLengthFromTheLastVoice)
{
    const Description d =
        parseOk("name x\nvoice sine\n for 0.25\n pitch 440\nvoice sine\n at 0.5\n for 0.1\n pitch 440\n");
    EXPECT_EQ(d.rate, 11025u);
    EXPECT_FALSE(d.info);
    // The second voice ends last, at 0.5 + 0.1; the first is over at 0.25.
    EXPECT_DOUBLE_EQ(d.seconds(), 0.6);
    // Noise voices without a seed of their own still differ from each other.
    EXPECT_NE(d.voices[0].seed, d.voices[1].seed);
}

TEST(DescriptionTest, NotesSetTheVoiceLengthAndKeepSharpsOutOfComments)
{
    // The # in F#4 belongs to the note, whereas the one before "tune" starts a comment.
    const Description d = parseOk("name x\nvoice square\n step 0.1\n notes C4 F#4*2 . Bb3*0.5  # tune\n");
    const Voice& v = d.voices[0];
    ASSERT_EQ(v.notes.size(), 4u);
    // F#4 lies three semitones below A4: 440 / 2^(3/12) is about 369.994.
    EXPECT_NEAR(v.notes[1].frequency, 369.994, 1e-3);
    EXPECT_DOUBLE_EQ(v.notes[1].steps, 2.0);
    // A dot is a rest, stored as frequency 0, which the renderer plays as silence.
    EXPECT_EQ(v.notes[2].frequency, 0.0);
    // The steps add up to 1 + 2 + 1 + 0.5 = 4.5, at 0.1 s each.
    EXPECT_DOUBLE_EQ(v.duration, 0.45);
}

TEST(DescriptionTest, NoteNames)
{
    struct Case {
        const char* name;
        double hz;
    };
    for (const Case c : {Case{"A4", 440.0}, Case{"a4", 440.0}, Case{"C4", 261.6256}, Case{"A#4", 466.1638},
                         Case{"Bb4", 466.1638}, Case{"C0", 16.3516}, Case{"B9", 15804.27}}) {
        const auto f = noteFrequency(c.name);
        ASSERT_TRUE(f) << c.name;
        // The tolerance is relative, one part in a million, so it is as strict for C0 as for B9.
        EXPECT_NEAR(*f, c.hz, c.hz * 1e-6) << c.name;
    }
    // Covers a letter outside A to G, a missing octave, an octave of two digits, swapped order, an
    // unknown accidental and empty text.
    for (const char* bad : {"H4", "A", "A10", "A#", "4A", "Ax4", ""})
        EXPECT_FALSE(noteFrequency(bad)) << bad;
}

TEST(DescriptionTest, FaultsNameTheirLine)
{
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const std::string voice = "voice sine\n for 0.1\n pitch 440\n";
    const Case cases[] = {
        {"name x\nloudness 3\n", 2, "unknown key 'loudness'"},
        {"name x\nfor 0.1\n", 2, "belongs to a voice"},
        {"name x\nvoice sine\n for 0.1\n pitch 440\nrate 16000\n", 5, "belongs before the first voice"},
        {"name x\nrate 22050\n", 2, "rate must be 11025 or 16000"},
        {"name x\nlevel 1.5\n", 2, "level must be"},
        {"name x\nlevel loud\n", 2, "'loud' is not a number"},
        {"name x\nlevel nan\n", 2, "is not a number"},
        {"name x\nlevel 0.5 0.6\n", 2, "takes 1 value"},
        {"name x\nname y\n", 2, "given twice"},
        {"name x\nvoice sine\n for 0.1\n for 0.2\n pitch 440\n", 4, "given twice"},
        {"name x\nvoice organ\n", 2, "unknown waveform 'organ'"},
        {"name x\nvoice sine\n pitch 440\n", 2, "needs 'for'"},
        {"name x\nvoice sine\n for 0.1\n", 2, "needs 'pitch'"},
        {"name x\nvoice sine\n step 0.1\n notes C4\n for 0.2\n", 2, "neither 'for' nor 'pitch'"},
        {"name x\nvoice sine\n notes C4\n", 2, "needs 'step'"},
        {"name x\nvoice sine\n step 0.1\n notes C4 H4\n", 4, "'H4' is not a note"},
        {"name x\nvoice sine\n for 0.1\n pitch 6000\n", 2, "above 5512 Hz"},
        {"name x\nvoice sine\n for 0.1\n pitch 5000\n vibrato 5 3\n", 2, "above 5512 Hz"},
        {"name x\nvoice noise\n for 0.1\n lowpass 6000\n", 2, "cutoff must stay below"},
        {"name x\nvoice sine\n for 0.1\n pitch 440\n duty 0.3\n", 5, "for square voices"},
        {"name x\nvoice sine\n for 0.1\n pitch 440\n seed 3\n", 5, "for noise voices"},
        {"name x\nvoice sine\n for 0.1\n pitch 440\n envelope 0 0 1.2 0\n", 5, "sustain must be"},
        {"name Bad\xc3\xa9\n", 1, "printable ASCII"},
        {"rate 16000\nvoice sine\n for 0.1\n pitch 440\n", 0, "needs a 'name'"},
        {"name x\n", 0, "at least one voice"},
    };
    for (const Case& c : cases) {
        const ParseResult r = parseDescription(c.text);
        ASSERT_FALSE(r.description) << c.text;
        EXPECT_EQ(r.error.line, c.line) << c.text;
        // Only a part of the message is compared, so its wording around that part may change
        // freely.
        EXPECT_NE(r.error.message.find(c.message), std::string::npos) << c.text << " -> " << r.error.message;
    }
    // The same kind of voice under a valid name must parse, which shows that the parser does not
    // simply reject everything.
    EXPECT_TRUE(parseDescription("name x\n" + voice).description);
}

} // namespace
} // namespace vk::synth

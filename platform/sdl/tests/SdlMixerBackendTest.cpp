// SPDX-License-Identifier: GPL-3.0-or-later
// Runs on SDL's dummy audio driver, which consumes the mix at the real rate:
// a sound of a second sounds for a second.

#include "platform/sdl/SdlMixerBackend.h"

#include "core/sound/Wave.h"

#include "platform/sdl/OutputLimiter.h"
#include "platform/sdl/WaveLimits.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace vk {
namespace {

// Whatever audio the machine has, the tests play into SDL's dummy driver.
const bool dummyDriver = [] {
    // The last argument overwrites a driver already set in the environment. This runs as the
    // variable is initialised, before a test opens a device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The value itself says nothing; the initialiser is there for its side effect, and the tests
    // that switch drivers read the variable first.
    return true;
}();

// Channels that have stopped since SetUp. SDL_mixer reports a channel that was halted or replaced
// as well as one that played to its end, so a count of 0 also proves that no voice was restarted.
int finishedCount = 0;
void countFinished(int) { ++finishedCount; }

// Mono with 8 bits makes a frame one byte, so a buffer of n bytes lasts n / rate seconds: 110
// bytes at 11025 Hz are 10 ms. In this format 0x80 is silence.
WaveFormat format8(std::uint32_t rate)
{
    WaveFormat f;
    f.formatTag = 1;
    f.channels = 1;
    f.samplesPerSecond = rate;
    f.averageBytesPerSecond = rate;
    f.blockAlign = 1;
    f.bitsPerSample = 8;
    return f;
}

// Gives each test a backend of its own with the device already open, the notices collected as text
// and a count of the channels that stopped.
class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here keeps the test's body from running, so the tests may rely on an
        // open device.
        ASSERT_TRUE(backend.openDevice()) << notices;
        finishedCount = 0;
        Mix_ChannelFinished(countFinished);
    }
    // Runs before the members are destroyed, so channels that the backend halts in its destructor
    // are no longer counted.
    void TearDown() override { Mix_ChannelFinished(nullptr); }

    // Declared before the backend, whose callback appends to it: members are destroyed in reverse
    // order, so the text outlives the backend.
    std::string notices;
    SdlMixerBackend backend{true, [this](const std::string& t) { notices += t + "\n"; }};
    // Two seconds of a square wave at 11 025 Hz: long enough to be still
    // sounding while a test looks.
    std::vector<std::uint8_t> longSound = [] {
        std::vector<std::uint8_t> s(22050);
        // The level changes every 25 samples, so a period is 50 samples, about 220 Hz at this
        // rate; both levels lie 0x40 away from silence.
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = (i / 25) % 2 ? 0xC0 : 0x40;
        return s;
    }();
};

TEST_F(SdlMixerBackendTest, ConvertsEachWaveToTheMixersFormatOnce)
{
    // The last row is a very short wave: 441 samples at 11025 Hz are 40 ms, which at an output of
    // 44100 Hz would be 1764 frames.
    const struct {
        std::uint32_t rate;
        std::size_t samples;
    } cases[] = {{11025, 11025}, {16000, 16000}, {11025, 441}};
    // Bytes of one output frame, all channels together; the expected size is seconds times output
    // rate times this.
    const auto frameBytes = static_cast<std::size_t>(backend.outputChannels() * backend.outputSampleBytes());
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> samples(c.samples, 0x80);
        auto voice = backend.createVoice(format8(c.rate), samples);
        ASSERT_NE(voice, nullptr) << c.rate;
        const double seconds = static_cast<double>(c.samples) / c.rate;
        const double expected = seconds * backend.outputRate() * static_cast<double>(frameBytes);
        // Same duration, within a few output frames of resampler edge.
        EXPECT_NEAR(static_cast<double>(SdlMixerBackend::convertedBytes(*voice)), expected,
                    2.0 * static_cast<double>(frameBytes))
            << c.rate << " Hz, " << c.samples << " samples";
    }
    // Waves that are accepted leave no message.
    EXPECT_EQ(notices, "");
}

TEST_F(SdlMixerBackendTest, RefusesWavesItCannotPlay)
{
    // Each format below is wrong in one field only, so a refusal can be traced to that field.
    const std::vector<std::uint8_t> samples(100, 0x80);
    WaveFormat compressed = format8(11025);
    compressed.formatTag = 2;
    WaveFormat oddDepth = format8(11025);
    oddDepth.bitsPerSample = 4;
    // A rate of 0 lies below the lowest rate and is refused before anything could divide by it.
    WaveFormat noRate = format8(0);
    WaveFormat sixChannels = format8(11025);
    sixChannels.channels = 6;
    for (const WaveFormat& f : {compressed, oddDepth, noRate, sixChannels})
        EXPECT_EQ(backend.createVoice(f, samples), nullptr)
            << f.formatTag << "/" << f.bitsPerSample << "/" << f.samplesPerSecond << "/" << f.channels;
}

// Waves that SDL's resampler cannot take: it wrote past its buffer at 1 and
// 2 Hz and allocated with a negative size in the megahertz.
TEST_F(SdlMixerBackendTest, WavesWithRatesSdlCannotResampleAreRefusedWithAMessage)
{
    for (const char* name : {"rate-1hz.wav", "rate-2hz.wav", "rate-5mhz.wav"}) {
        std::ifstream in(std::string(VK_AUDIO_TEST_DATA) + "/" + name, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto wave = parseWave(bytes);
        // The parser has to accept the file, or the refusal below would not be the backend's own.
        ASSERT_TRUE(wave) << name;
        // Emptied for each file, so that the message found below belongs to this one.
        notices.clear();
        EXPECT_EQ(backend.createVoice(wave->format, wave->samples), nullptr) << name;
        EXPECT_NE(notices.find("a sound cannot be played: a rate of"), std::string::npos) << notices;
    }
}

TEST_F(SdlMixerBackendTest, RatesAndLengthsAreTakenUpToTheLimits)
{
    // Pairs on either side of each limit. At 2000 Hz the longest sound is 60 * 2000 = 120000
    // samples, and one sample more is too long; both limits of the rate are themselves still
    // played.
    const struct {
        std::uint32_t rate;
        std::size_t samples;
        bool played;
    } cases[] = {
        {WaveLimits::lowestRate, 500, true},
        {WaveLimits::lowestRate - 1, 500, false},
        {WaveLimits::highestRate, 500, true},
        {WaveLimits::highestRate + 1, 500, false},
        {WaveLimits::lowestRate, WaveLimits::longestSeconds * WaveLimits::lowestRate, true},
        {WaveLimits::lowestRate, WaveLimits::longestSeconds * WaveLimits::lowestRate + 1, false},
    };
    const auto frameBytes = static_cast<double>(backend.outputChannels() * backend.outputSampleBytes());
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> samples(c.samples, 0x80);
        notices.clear();
        auto voice = backend.createVoice(format8(c.rate), samples);
        EXPECT_EQ(voice != nullptr, c.played) << c.rate << " Hz, " << c.samples << " samples";
        // A message comes exactly when the wave is refused: a voice with a message, or a refusal
        // without one, fails here.
        EXPECT_EQ(notices.empty(), c.played) << notices;
        // A refused wave gave no voice, so there is nothing to measure.
        if (voice) {
            const double expected = static_cast<double>(c.samples) / c.rate * backend.outputRate() * frameBytes;
            EXPECT_NEAR(static_cast<double>(SdlMixerBackend::convertedBytes(*voice)), expected, 2.0 * frameBytes);
        }
    }
}

TEST_F(SdlMixerBackendTest, ADuplicateSharesItsSourcesSamples)
{
    auto source = backend.createVoice(format8(11025), longSound);
    ASSERT_NE(source, nullptr);
    auto copy = backend.duplicateVoice(*source);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(SdlMixerBackend::sharesSamples(*source, *copy));
    // The same bytes handed over again make a sound of their own: sharing comes from duplicating a
    // voice, not from equal contents.
    auto other = backend.createVoice(format8(11025), longSound);
    EXPECT_FALSE(SdlMixerBackend::sharesSamples(*source, *other));
}

TEST_F(SdlMixerBackendTest, TwoVoicesSoundTogetherAndASoundingVoiceIsNotRestarted)
{
    auto source = backend.createVoice(format8(11025), longSound);
    auto first = backend.duplicateVoice(*source);
    auto second = backend.duplicateVoice(*source);
    first->play();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());
    second->play();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    // Restarting would end the sounding instance first.
    first->play();
    second->play();
    // The sounds last two seconds, so none has run out yet; a stop counted here would come from a
    // restart.
    EXPECT_EQ(finishedCount, 0);
    // Only the duplicates were played. They share the source's samples but not its state of
    // playing.
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SdlMixerBackendTest, AFinishedVoicePlaysAgain)
{
    const std::vector<std::uint8_t> blip(110, 0xA0); // 10 ms
    auto voice = backend.createVoice(format8(11025), blip);
    voice->play();
    // Waits at most a second (200 times 5 ms) for a sound of 10 ms, so a voice that never ends
    // fails the test instead of hanging it.
    for (int i = 0; i < 200 && voice->isPlaying(); ++i)
        SDL_Delay(5);
    // A voice still sounding would make the second play prove nothing.
    ASSERT_FALSE(voice->isPlaying());
    voice->play();
    EXPECT_TRUE(voice->isPlaying());
}

TEST_F(SdlMixerBackendTest, VolumeReachesTheMixerAndOutlivesTheDevice)
{
    // The volume starts at 100 percent, which is the mixer's maximum.
    EXPECT_EQ(backend.mixerVolume(), MIX_MAX_VOLUME);
    backend.setVolume(50);
    EXPECT_EQ(backend.mixerVolume(), MIX_MAX_VOLUME / 2);
    // Every new game closes and reopens the device.
    backend.closeDevice();
    EXPECT_EQ(backend.mixerVolume(), -1);
    // Set while no device is open: the backend has to remember it and apply it at the next
    // opening.
    backend.setVolume(25);
    ASSERT_TRUE(backend.openDevice());
    EXPECT_EQ(backend.mixerVolume(), MIX_MAX_VOLUME / 4);
    // Values outside 0 to 100 are brought to the nearest end, not refused.
    backend.setVolume(-5);
    EXPECT_EQ(backend.volume(), 0);
    backend.setVolume(400);
    EXPECT_EQ(backend.volume(), 100);
}

TEST_F(SdlMixerBackendTest, SilentSoundsStillSoundForTheirLength)
{
    // Muting must not change which voice is free: a voice at volume 0 is
    // busy for as long as at full volume.
    backend.setVolume(0);
    auto voice = backend.createVoice(format8(11025), longSound);
    voice->play();
    EXPECT_TRUE(voice->isPlaying());
}

TEST_F(SdlMixerBackendTest, PausedOutputHoldsASoundUntilItGoesOn)
{
    const std::vector<std::uint8_t> sound(2205, 0xA0); // 200 ms
    auto voice = backend.createVoice(format8(11025), sound);
    voice->play();
    backend.setOutputPaused(true);
    // More than twice the length of the sound, so it would have ended by now if the pause did not
    // hold it.
    SDL_Delay(500);
    EXPECT_TRUE(voice->isPlaying());
    // Held is not finished: the channel has not been reported as stopped.
    EXPECT_EQ(finishedCount, 0);
    backend.setOutputPaused(false);
    // At most two seconds for the rest of a 200 ms sound.
    for (int i = 0; i < 400 && voice->isPlaying(); ++i)
        SDL_Delay(5);
    EXPECT_FALSE(voice->isPlaying());
}

// How often SDL's playback threads woke over `ms` milliseconds (voluntary
// context switches: every wait that ends is one); -1 when there are none.
long audioThreadWakeups(int ms)
{
    // Adds up the switches of the process's playback threads as Linux lists them under /proc, one
    // folder per thread.
    const auto count = [] {
        // Stays -1 until a playback thread is found, so that no thread and a thread that never
        // woke give different results.
        long total = -1;
        for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
            std::ifstream comm(task.path() / "comm");
            std::string name;
            std::getline(comm, name);
            // SDL puts a number behind this name, so only the beginning is compared. Threads with
            // other names, the test's own among them, are left out.
            if (name.rfind("SDLAudioP", 0) != 0)
                continue;
            std::ifstream status(task.path() / "status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                    total = std::max(total, 0L) + std::stol(line.substr(line.find(':') + 1));
        }
        return total;
    };
    const long before = count();
    SDL_Delay(static_cast<Uint32>(ms));
    const long after = count();
    // The counters run from the start of each thread, so only the difference belongs to the wait.
    // A missing thread at either end gives -1.
    return before < 0 || after < 0 ? -1 : after - before;
}

// Gives up after two seconds without failing, so the callers check what they need afterwards.
void waitUntilQuiet(const AudioVoice& voice)
{
    for (int i = 0; i < 400 && voice.isPlaying(); ++i)
        SDL_Delay(5);
}

TEST_F(SdlMixerBackendTest, ASilentDeviceRestsAndItsThreadStopsWaking)
{
    const std::vector<std::uint8_t> blip(220, 0xA0); // 20 ms
    auto voice = backend.createVoice(format8(11025), blip);
    voice->play();
    waitUntilQuiet(*voice);
    // Silence, yet the thread wakes for every buffer it mixes.
    EXPECT_GT(audioThreadWakeups(200), 5);
    // With 0 ms the device may rest as soon as nothing sounds, so the test need not wait out the
    // usual second.
    backend.restWhenSilent(std::chrono::milliseconds(0));
    EXPECT_TRUE(backend.isResting());
    // Resting does not count as closed to the caller; only isResting() tells the two apart.
    EXPECT_TRUE(backend.isOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the subsystem's threads would go on waking";
    // Here -1 is the wanted answer: the playback thread is gone, not merely idle.
    EXPECT_EQ(audioThreadWakeups(200), -1);
}

TEST_F(SdlMixerBackendTest, TheFirstSoundAfterRestingPlaysAtOnceAsBefore)
{
    backend.setVolume(40);
    const std::vector<std::uint8_t> blip(220, 0xA0);
    auto source = backend.createVoice(format8(11025), blip);
    auto first = backend.duplicateVoice(*source);
    auto second = backend.duplicateVoice(*source);
    // Both voices play once before the rest, so each has been used on the device that is about to
    // be closed.
    first->play();
    second->play();
    waitUntilQuiet(*first);
    waitUntilQuiet(*second);
    backend.restWhenSilent(std::chrono::milliseconds(0));
    // Without a real rest the plays below would not show that a play wakes the device.
    ASSERT_TRUE(backend.isResting());
    backend.setVolume(60); // asked for while resting
    // Not lost, not late: sounding straight after the play.
    first->play();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(backend.isResting());
    // Rounded to the nearest step: with a maximum of 128, (60 * 128 + 50) / 100 is 77. The volume
    // set during the rest counts, not the 40 from before it.
    EXPECT_EQ(backend.mixerVolume(), (60 * MIX_MAX_VOLUME + 50) / 100);
    // The other voice kept its own channel: both sound together.
    auto third = backend.duplicateVoice(*source);
    second->play();
    third->play();
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_TRUE(third->isPlaying());
    waitUntilQuiet(*first);
    EXPECT_FALSE(first->isPlaying());
    // The fallback wakes it too.
    waitUntilQuiet(*second);
    waitUntilQuiet(*third);
    backend.restWhenSilent(std::chrono::milliseconds(0));
    ASSERT_TRUE(backend.isResting());
    backend.playFallback(format8(11025), blip);
    EXPECT_FALSE(backend.isResting());
    // The fallback has not played before in this test, so its channel is given only now, after the
    // waking.
    EXPECT_GE(backend.fallbackChannel(), 0);
}

TEST_F(SdlMixerBackendTest, ASoundingOrHeldVoiceOrARecentOneKeepsTheDeviceAwake)
{
    // Two seconds long, so it outlasts the checks for sounding and for the pause.
    auto voice = backend.createVoice(format8(11025), longSound);
    voice->play();
    backend.restWhenSilent(std::chrono::milliseconds(0));
    EXPECT_FALSE(backend.isResting()) << "sounding";
    backend.setOutputPaused(true);
    SDL_Delay(50);
    backend.restWhenSilent(std::chrono::milliseconds(0));
    EXPECT_FALSE(backend.isResting()) << "held by the pause";
    backend.setOutputPaused(false);

    const std::vector<std::uint8_t> blip(220, 0xA0);
    auto shortVoice = backend.createVoice(format8(11025), blip);
    auto held = backend.duplicateVoice(*shortVoice);
    // The long sound has to go first, or it would keep the device awake and hide whether the
    // recent short one does.
    voice.reset();
    held->play();
    waitUntilQuiet(*held);
    // The short sound ended a moment ago, far less than the ten seconds asked for, so only the
    // quiet time can keep the device awake here.
    backend.restWhenSilent(std::chrono::seconds(10));
    EXPECT_FALSE(backend.isResting()) << "quiet for less than asked";
}

TEST_F(SdlMixerBackendTest, VoicesOfAClosedDeviceAreSilentAndHarmless)
{
    auto source = backend.createVoice(format8(11025), longSound);
    auto voice = backend.duplicateVoice(*source);
    voice->play();
    backend.closeDevice();
    // Closing ends the sound at once, long before its two seconds are over.
    EXPECT_FALSE(voice->isPlaying());
    voice->play();
    EXPECT_FALSE(voice->isPlaying());
    // Reopened: the old voice stays dead, new voices play.
    ASSERT_TRUE(backend.openDevice());
    voice->play();
    EXPECT_FALSE(voice->isPlaying());
    auto fresh = backend.createVoice(format8(11025), longSound);
    // This voice is playing on the reopened device when the old one is destroyed below, so a halt
    // by the old voice would show.
    auto freshCopy = backend.duplicateVoice(*fresh);
    freshCopy->play();
    EXPECT_TRUE(freshCopy->isPlaying());
    voice.reset(); // must not halt the new device's channel
    EXPECT_TRUE(freshCopy->isPlaying());
}

TEST_F(SdlMixerBackendTest, TheFallbackPlaysOneSoundAtATime)
{
    // Another buffer with other contents, so the second play brings a new sound and not the first
    // one again.
    const std::vector<std::uint8_t> other(22050, 0x70);
    backend.playFallback(format8(11025), longSound);
    const int channel = backend.fallbackChannel();
    // Has to be a real channel: Mix_Playing(-1) would count all channels and the next check would
    // mean something else.
    ASSERT_GE(channel, 0);
    EXPECT_NE(Mix_Playing(channel), 0);
    backend.playFallback(format8(11025), other);
    EXPECT_EQ(finishedCount, 1); // the first was cut off
    // -1 asks for the number of sounding channels: the second sound took the place of the first
    // and was not added to it.
    EXPECT_EQ(Mix_Playing(-1), 1);
}

// The program's start: the device is promised while the first picture is
// built and opens after it.
class SdlMixerBackendDeferred : public ::testing::Test {
protected:
    std::string notices;
    // No SetUp opens the device as in the fixture above, because the tests look at the backend
    // before, during and after the promise.
    SdlMixerBackend backend{true, [this](const std::string& t) { notices += t + "\n"; },
                            SdlMixerBackend::Opening::deferred};
    std::vector<std::uint8_t> longSound = std::vector<std::uint8_t>(22050, 0xC0);
};

TEST_F(SdlMixerBackendDeferred, PlaysAskedForBeforeTheDeviceOpensStartWhenItOpens)
{
    ASSERT_TRUE(backend.openDevice());
    // openDevice() has said yes, yet only the promise exists: isPromised() and isOpen() are never
    // both true in this test.
    EXPECT_TRUE(backend.isPromised());
    EXPECT_FALSE(backend.isOpen());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing of the device is opened before it is finished";
    // No mixer exists yet to take the volume; it has to be there once the device opens, as checked
    // below.
    backend.setVolume(50);
    auto source = backend.createVoice(format8(11025), longSound);
    ASSERT_NE(source, nullptr);
    auto first = backend.duplicateVoice(*source);
    auto second = backend.duplicateVoice(*source);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    first->play();
    first->play(); // still one sound
    EXPECT_TRUE(first->isPlaying()) << "a sound asked for is sounding, if late";
    // Duplicates of one source keep their waiting plays apart, as they do with an open device.
    EXPECT_FALSE(second->isPlaying());

    backend.finishOpening();
    EXPECT_TRUE(backend.isOpen());
    EXPECT_FALSE(backend.isPromised());
    EXPECT_TRUE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());
    // One channel for three voices: the two plays of the first make one sound, and the others were
    // not asked to play.
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(backend.mixerVolume(), MIX_MAX_VOLUME / 2);
    // Converted once, for the source and its duplicates, as at once.
    EXPECT_TRUE(SdlMixerBackend::sharesSamples(*source, *second));
    const auto direct = backend.createVoice(format8(11025), longSound);
    ASSERT_NE(direct, nullptr);
    // A wave kept until the device opened gives the same number of bytes as one converted straight
    // away.
    EXPECT_EQ(SdlMixerBackend::convertedBytes(*first), SdlMixerBackend::convertedBytes(*direct));
    // Larger than the 22050 bytes handed in, so the wave was converted to the mixer's format and
    // not just kept as it came.
    EXPECT_GT(SdlMixerBackend::convertedBytes(*first), longSound.size());
    second->play();
    EXPECT_TRUE(second->isPlaying());
    EXPECT_EQ(notices, "");

    // Later games reopen at once.
    backend.closeDevice();
    ASSERT_TRUE(backend.openDevice());
    // No finishOpening() is needed this time: the promise holds for the first opening only.
    EXPECT_TRUE(backend.isOpen());
}

TEST_F(SdlMixerBackendDeferred, VoicesGoneOrClosedBeforeTheDeviceOpensStaySilent)
{
    const std::vector<std::uint8_t> samples(100, 0x80);
    WaveFormat compressed = format8(11025);
    compressed.formatTag = 2;
    ASSERT_TRUE(backend.openDevice());
    // The format is judged when the voice is made, without waiting for a device to convert to.
    EXPECT_EQ(backend.createVoice(compressed, samples), nullptr);
    EXPECT_NE(notices.find("cannot be played"), std::string::npos) << notices;

    auto gone = backend.createVoice(format8(11025), longSound);
    // Asked to play and then destroyed before the opening: its waiting play has to go with it.
    gone->play();
    gone.reset();
    // A game closed before the device opened: its voices belong to it.
    auto closed = backend.createVoice(format8(11025), longSound);
    closed->play();
    backend.closeDevice();
    // Closing withdraws the promise, so the waiting play no longer counts as sounding.
    EXPECT_FALSE(closed->isPlaying());
    ASSERT_TRUE(backend.openDevice());
    auto current = backend.createVoice(format8(11025), longSound);
    // Paused before the play and before the opening, so the sound has to start on a channel that
    // is already held.
    backend.setOutputPaused(true);
    current->play();
    backend.finishOpening();
    ASSERT_TRUE(backend.isOpen());
    EXPECT_FALSE(closed->isPlaying());
    closed->play();
    EXPECT_FALSE(closed->isPlaying());
    EXPECT_TRUE(current->isPlaying());
    // Only the current voice: neither the destroyed one nor the one from the closed game got a
    // channel.
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(Mix_Paused(-1), 1) << "the output held before the device opened stays held";
}

TEST(SdlMixerBackendNoSound, ADisabledBackendIsSilentAndSaysSoOnce)
{
    // With sound switched off, the way of opening must make no difference.
    for (const auto opening : {SdlMixerBackend::Opening::immediate, SdlMixerBackend::Opening::deferred}) {
        std::vector<std::string> notices;
        SdlMixerBackend backend(
            false, [&](const std::string& t) { notices.push_back(t); }, opening);
        EXPECT_FALSE(backend.openDevice());
        // Nothing was promised, so this has nothing to open.
        backend.finishOpening();
        EXPECT_FALSE(backend.openDevice());
        const std::vector<std::uint8_t> samples(100, 0x80);
        backend.playFallback(format8(11025), samples);
        EXPECT_FALSE(backend.isOpen());
        EXPECT_FALSE(backend.isPromised());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        // Two openings, a finish and a fallback all find no device, and together they give a
        // single message.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find("--nosound"), std::string::npos);
    }
}

} // namespace
} // namespace vk

namespace vk {
namespace {

TEST(SdlMixerBackendNoDevice, NoDeviceMeansSilenceSaidOnce)
{
    ASSERT_TRUE(dummyDriver);
    // SDL knows no driver of this name, so already the start of its audio subsystem fails.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        std::vector<std::string> notices;
        SdlMixerBackend backend(true, [&](const std::string& t) { notices.push_back(t); });
        EXPECT_FALSE(backend.openDevice());
        EXPECT_FALSE(backend.openDevice());
        const std::vector<std::uint8_t> samples(100, 0x80);
        // The fallback needs the device too and must not give a second message.
        backend.playFallback(format8(11025), samples);
        EXPECT_FALSE(backend.isOpen());
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find("without sound"), std::string::npos) << notices[0];
    }
    // The environment belongs to the whole process, so the tests that follow need the dummy driver
    // back.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SdlMixerBackendNoDevice, ADeviceThatFailsToOpenLeavesNoAudioSubsystemRunning)
{
    // The disk driver starts, then cannot open its output file: the
    // subsystem is up but there is no device, as on a machine whose sound
    // server refuses the game.
    ASSERT_TRUE(dummyDriver);
    // The folder is never created, so the driver cannot create its file there.
    const std::filesystem::path missing = std::filesystem::temp_directory_path() / "vk-no-such-folder" / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", missing.c_str(), 1);
    {
        SdlMixerBackend backend(true, [](const std::string&) {});
        EXPECT_FALSE(backend.openDevice());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "its device threads would run on for nothing";
        const std::vector<std::uint8_t> samples(100, 0x80);
        backend.playFallback(format8(11025), samples);
        EXPECT_FALSE(backend.isOpen());
        // Looked at again because the fallback also asks for the device and must not leave the
        // subsystem running.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    }
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SdlMixerBackendNoDevice, APromisedDeviceThatFailsToOpenIsSilentAndStopsTheSubsystem)
{
    ASSERT_TRUE(dummyDriver);
    const std::filesystem::path missing = std::filesystem::temp_directory_path() / "vk-no-such-folder" / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", missing.c_str(), 1);
    {
        std::vector<std::string> notices;
        SdlMixerBackend backend(
            true, [&](const std::string& t) { notices.push_back(t); }, SdlMixerBackend::Opening::deferred);
        // True although the device will fail: it is only promised, and the failure shows at
        // finishOpening().
        EXPECT_TRUE(backend.openDevice());
        const std::vector<std::uint8_t> samples(1000, 0xC0);
        auto voice = backend.createVoice(format8(11025), samples);
        ASSERT_NE(voice, nullptr);
        voice->play();
        backend.finishOpening();
        EXPECT_FALSE(backend.isOpen());
        EXPECT_FALSE(backend.isPromised());
        // The play that was waiting is dropped with the failed device, so the voice does not seem
        // to sound for ever.
        EXPECT_FALSE(voice->isPlaying());
        voice->play();
        EXPECT_FALSE(voice->isPlaying());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find("without sound"), std::string::npos) << notices[0];
        // The next game does not try again.
        backend.closeDevice();
        // The failure is remembered across closeDevice(), and a deferred backend does not promise
        // the device again.
        EXPECT_FALSE(backend.openDevice());
        EXPECT_EQ(notices.size(), 1u);
    }
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

TEST(SdlMixerBackendNoDevice, AFailedDeviceIsTriedOncePerRun)
{
    // Each try has ALSA print a block of errors; new games reopen the device
    // and the fallback asked for it too, so a silent machine printed two
    // blocks per game. The device would open on a later try here: the
    // folder for the output appears after the first.
    ASSERT_TRUE(dummyDriver);
    // The process id keeps test programs that run at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vk-late-device-" + std::to_string(::getpid()));
    // Left over from an earlier run, the folder would let the first try succeed.
    std::filesystem::remove_all(folder);
    const std::string file = (folder / "out.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        std::vector<std::string> notices;
        SdlMixerBackend backend(true, [&](const std::string& t) { notices.push_back(t); });
        EXPECT_FALSE(backend.openDevice());
        // From here on the driver could create its file, so a second try would succeed and leave a
        // trace.
        std::filesystem::create_directories(folder);
        const std::vector<std::uint8_t> samples(100, 0x80);
        // Each round is a new game: closed, opened again and one fallback sound, which makes two
        // occasions to try the device.
        for (int game = 0; game < 3; ++game) {
            backend.closeDevice();
            EXPECT_FALSE(backend.openDevice());
            backend.playFallback(format8(11025), samples);
        }
        EXPECT_FALSE(backend.isOpen());
        // The disk driver creates the file when it opens, so a missing file shows that no try was
        // made.
        EXPECT_FALSE(std::filesystem::exists(file)) << "the device was opened again";
        EXPECT_EQ(notices.size(), 1u);
    }
    // A new run tries again and finds the device.
    {
        // The memory of the failure lives in the backend object, so a new one stands for a new
        // run.
        SdlMixerBackend backend(true, [](const std::string&) {});
        EXPECT_TRUE(backend.openDevice());
    }
    // Done after the backend's block has ended, when the driver no longer has the file open.
    std::filesystem::remove_all(folder);
    unsetenv("SDL_DISKAUDIOFILE");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The mixed samples as the device gets them: SDL's disk driver writes them
// to a file. Two full-scale sounds at once, as when two ghosts appear
// together, must not clip; a quiet sound alone keeps its level.
class MixedOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dummyDriver);
        // Has to be set before a backend is made, since SDL reads the driver's name when its audio
        // starts.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("SDL_DISKAUDIOFILE");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::remove(file);
    }

    // Plays the voices together, waits until they have sounded, and
    // returns the peak of the device's samples.
    int peakOfPlaying(int voices, double amplitude)
    {
        // At the device's rate: nothing is resampled, so the peak is the wave's.
        std::vector<std::uint8_t> wave(static_cast<std::size_t>(44100) * 2 / 4); // a quarter second
        // 22050 bytes are 11025 samples of two bytes. At 441 Hz a period is exactly 100 samples,
        // so sample 25 falls on the crest and the wave reaches its full amplitude.
        for (std::size_t i = 0; i < wave.size() / 2; ++i) {
            const double phase = 2.0 * 3.14159265358979 * 441.0 * static_cast<double>(i) / 44100.0;
            const auto sample = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
            std::memcpy(wave.data() + 2 * i, &sample, 2);
        }
        {
            // The inner block destroys the backend, and with it the device, before the file is
            // read, so the output is complete.
            SdlMixerBackend backend(true, [](const std::string&) {});
            EXPECT_TRUE(backend.openDevice());
            EXPECT_EQ(backend.outputSampleBytes(), 2);
            auto source = backend.createVoice(format16(44100), wave);
            std::vector<std::unique_ptr<AudioVoice>> playing;
            // The source only lends its samples and is never played, so the number of sounds is
            // exactly `voices`.
            for (int k = 0; k < voices; ++k)
                playing.push_back(backend.duplicateVoice(*source));
            for (auto& voice : playing)
                voice->play();
            // Watching the first voice is enough, as all have the same length and start together.
            // The wait ends after about two seconds at the latest.
            for (int waited = 0; waited < 2000 && playing.front()->isPlaying(); waited += 10)
                SDL_Delay(10);
        }
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        // With two channels of two bytes at 44100 Hz, 44100 bytes are a quarter of a second, the
        // length of the wave.
        EXPECT_GT(bytes.size(), 44100u) << "the device wrote no output";
        int peak = 0;
        // The samples are read without regard to the channel, so the peak is that of all channels;
        // an odd last byte is left out.
        for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
            std::int16_t sample = 0;
            std::memcpy(&sample, bytes.data() + at, 2);
            // Widened to int first, because the magnitude of -32768 does not fit in 16 bits.
            peak = std::max(peak, std::abs(int{sample}));
        }
        return peak;
    }

    // Mono with 16 bits: two bytes per frame, hence the doubled byte rate and the blockAlign of 2.
    static WaveFormat format16(std::uint32_t rate)
    {
        WaveFormat f;
        f.formatTag = 1;
        f.channels = 1;
        f.samplesPerSecond = rate;
        f.averageBytesPerSecond = rate * 2;
        f.blockAlign = 2;
        f.bitsPerSample = 16;
        return f;
    }

    // The process id keeps runs at the same time from writing to one file.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vk-mix-" + std::to_string(getpid()) + ".raw");
};

TEST_F(MixedOutput, TwoFullScaleSoundsTogetherDoNotClip)
{
    // Added without a limiter, two crests of 32767 would make 65534, about twice what a 16-bit
    // sample holds.
    const int peak = peakOfPlaying(2, 1.0);
    EXPECT_LE(peak, OutputLimiter::ceiling) << "the sum was cut at full scale";
    // The lower bound catches a mix that stays under the ceiling only because it was made too
    // quiet.
    EXPECT_GT(peak, OutputLimiter::ceiling * 9 / 10) << "limited, not silenced";
}

TEST_F(MixedOutput, AQuietSoundAloneKeepsItsLevel)
{
    const int peak = peakOfPlaying(1, 0.25);
    // About 8192, give or take 655: lowered for the headroom and not raised again, the sound would
    // fall far below this.
    EXPECT_NEAR(peak, 0.25 * 32767.0, 0.02 * 32767.0);
}

} // namespace
} // namespace vk

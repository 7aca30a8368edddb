// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound/SoundEffect.h"

#include "core/seams/ResourceSource.h"
#include "core/sound/SoundDevice.h"
#include "core/sound/testing/RecordingAudio.h"
#include "core/sound/tests/WaveBytes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vk {
namespace {

using testing::RecordingAudio;
using testing::WaveBytes;

// Runs SoundEffect and SoundDevice against wave files built in memory and an audio output that
// only records. The fixture connects the device to the recorder and collects fatal messages and
// observed plays. Each test opens a device before it loads an effect, then compares the results
// with the recorder's counts and lists.
class Waves final : public ResourceSource {
public:
    std::optional<ResourceBytes> find(ResourceKind kind, int id) const override
    {
        const auto it = files.find(id);
        if (kind != ResourceKind::Wave || it == files.end())
            return std::nullopt;
        return ResourceBytes(it->second);
    }
    std::map<int, std::vector<std::uint8_t>> files;
};

class SoundEffectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        waves.files[350] = WaveBytes().format().samples(100).bytes();
        waves.files[351] = WaveBytes().format().samples(50).bytes();
        // Long enough for a RIFF header but not of the WAVE form, so the resource is found and
        // parsing refuses it.
        waves.files[399] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'J', 'U', 'N', 'K'};
        device.setBackend(&audio);
        device.setFatalErrorHandler([this](const std::string& message, const std::string& caption) {
            fatal.push_back(caption + ": " + message);
        });
        device.setPlayObserver([this](int id) { played.push_back(id); });
    }

    Waves waves;
    RecordingAudio audio;
    // Declared after the recorder and so destroyed before it, which keeps the backend pointer
    // valid for the device's whole life.
    SoundDevice device;
    std::vector<std::string> fatal;
    std::vector<int> played;
};

TEST_F(SoundEffectTest, PlaysAlternateBetweenTwoDuplicates)
{
    device.open();
    SoundEffect effect(device);
    ASSERT_TRUE(effect.load(waves, 350));
    EXPECT_EQ(audio.voicesCreated, 1);
    EXPECT_EQ(audio.duplicatesCreated, 2);

    effect.play();
    effect.play();
    ASSERT_EQ(audio.started.size(), 2u);
    EXPECT_NE(audio.started[0], audio.started[1]);

    // Both still sound: a third play leaves them alone and starts nothing.
    effect.play();
    EXPECT_EQ(audio.started.size(), 2u);
    // Three plays over two voices come back to the first, which counts a second request without a
    // new start.
    EXPECT_EQ(audio.started[0]->playRequests, 2);

    audio.finishAll();
    effect.play();
    EXPECT_EQ(audio.started.size(), 1u);
    // The third play is observed too, although it started nothing.
    EXPECT_EQ(played, (std::vector<int>{350, 350, 350, 350}));
}

TEST_F(SoundEffectTest, WithoutADeviceEveryPlayGoesToTheFallback)
{
    audio.deviceAvailable = false;
    device.open();
    EXPECT_FALSE(device.isReady());
    SoundEffect effect(device);
    ASSERT_TRUE(effect.load(waves, 351));
    EXPECT_EQ(audio.voicesCreated, 0);
    effect.play();
    effect.play();
    EXPECT_EQ(audio.fallbackPlays.size(), 2u);
    // 44 is 12 bytes of RIFF header, 8 + 16 of format chunk and 8 of data chunk header, so the
    // fallback must receive the samples in place.
    EXPECT_EQ(audio.fallbackPlays[0], waves.files[351].data() + 44);
}

TEST_F(SoundEffectTest, WithoutABackendTheGameIsSilent)
{
    SoundDevice silent;
    silent.open();
    EXPECT_TRUE(silent.isOpened());
    EXPECT_FALSE(silent.isReady());
    SoundEffect effect(silent);
    EXPECT_TRUE(effect.load(waves, 350));
    effect.play(); // nothing to play it on, and nothing breaks
}

TEST_F(SoundEffectTest, AMissingResourceLeavesTheEffectSilent)
{
    device.open();
    SoundEffect effect(device);
    // No file has the id 359. That fails the load without a fatal message, unlike a resource that
    // is found but cannot be used.
    EXPECT_FALSE(effect.load(waves, 359));
    EXPECT_FALSE(effect.isLoaded());
    effect.play();
    EXPECT_TRUE(audio.started.empty());
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(fatal.empty());
}

TEST_F(SoundEffectTest, AnEffectThatCannotBeSetUpIsFatal)
{
    struct Case {
        const char* what;
        int resource;
        bool acceptVoices;
        bool acceptDuplicates;
    };
    const Case cases[] = {
        {"not a wave", 399, true, true},
        {"voice refused", 350, false, true},
        {"duplicate refused", 350, true, false},
    };
    for (const Case& c : cases) {
        // Emptied each round, so the comparison below demands exactly one message per failed load.
        fatal.clear();
        audio.acceptVoices = c.acceptVoices;
        audio.acceptDuplicates = c.acceptDuplicates;
        device.open();
        SoundEffect effect(device);
        EXPECT_FALSE(effect.load(waves, c.resource)) << c.what;
        EXPECT_FALSE(effect.isLoaded()) << c.what;
        // The text is the same for all three causes; only c.what tells which round failed.
        EXPECT_EQ(fatal, (std::vector<std::string>{"DirectSound: Error Duplicating SoundBuffer"})) << c.what;
    }
}

TEST_F(SoundEffectTest, ReopeningTheDeviceClosesItFirstAndReloadingReplacesTheVoices)
{
    device.open();
    SoundEffect effect(device);
    ASSERT_TRUE(effect.load(waves, 350));
    effect.play();
    device.open();
    EXPECT_EQ(audio.opens, 2);
    // One close for two opens, as the first open had nothing to close.
    EXPECT_EQ(audio.closes, 1);
    ASSERT_TRUE(effect.load(waves, 350));
    // One source voice per load; duplicates are counted apart.
    EXPECT_EQ(audio.voicesCreated, 2);
    // The voices of the first load are gone with it.
    EXPECT_TRUE(audio.started.empty());
    effect.play();
    // The old voice left the list when it was destroyed, so this entry is a new one.
    EXPECT_EQ(audio.started.size(), 1u);
}

} // namespace
} // namespace vk

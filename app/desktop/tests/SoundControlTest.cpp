// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/SoundControl.h"

#include "app/shell/SettingsStore.h"
#include "app/shell/StoredValues.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace vk {
namespace {

// Runs SoundControl against a real settings store and checks its first start, what a later
// instance finds, and how volumes are rounded or refused. The fixture sends the store to a
// temporary folder, and each call of control() builds a new instance over that same store, which
// stands for another run of the program. What an instance hands to its callback is collected in
// applied, in order.
class SoundControlTest : public ::testing::Test {
protected:
    SoundControlTest()
    {
        // The path has to be set before the store is opened: QSettings does not move objects that
        // already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        settings.open("SoundControlTest", "Store");
    }
    SoundControl control()
    {
        return SoundControl(settings, [this](int v) { applied.push_back(v); });
    }

    // Declared before settings, so the folder is removed only after the store is destroyed.
    QTemporaryDir folder;
    SettingsStore settings;
    std::vector<int> applied;
};

TEST_F(SoundControlTest, AFirstStartPlaysAtFullVolume)
{
    SoundControl sound = control();
    sound.load();
    EXPECT_FALSE(sound.isMuted());
    EXPECT_EQ(sound.volume(), 100);
    EXPECT_EQ(applied, std::vector<int>{100});
}

TEST_F(SoundControlTest, MuteAndVolumeAreAppliedAndKeptForTheNextRun)
{
    {
        SoundControl sound = control();
        sound.load();
        sound.setVolume(50);
        sound.toggleMute();
        EXPECT_EQ(sound.effectiveVolume(), 0);
        // A volume chosen while muted waits for the mute to end.
        sound.setVolume(75);
        // 100 comes from load, 50 from the first setVolume and 0 from the mute; the last 0 shows
        // that choosing 75 while muted applies silence again.
        EXPECT_EQ(applied, (std::vector<int>{100, 50, 0, 0}));
    }
    applied.clear();
    SoundControl next = control();
    next.load();
    EXPECT_TRUE(next.isMuted());
    EXPECT_EQ(next.volume(), 75);
    // The mute is kept apart from the volume, so 75 comes back once it ends.
    EXPECT_EQ(applied, std::vector<int>{0});
    next.setMuted(false);
    EXPECT_EQ(applied.back(), 75);
}

TEST_F(SoundControlTest, VolumesGoToTheNearestStepAndOddStoredValuesAreIgnored)
{
    const struct {
        int wanted;
        // 62 is 12 away from 50 and 13 from 75, while 63 is the other way round. Values beyond
        // either end stop at 25 or 100.
        int step;
    } cases[] = {{0, 25}, {30, 25}, {40, 50}, {62, 50}, {63, 75}, {99, 100}, {1000, 100}, {-7, 25}};
    for (const auto& c : cases)
        EXPECT_EQ(SoundControl::nearestStep(c.wanted), c.step) << c.wanted;

    for (const char* stored : {"abc", "-3", "101", ""}) {
        settings.writeString(setting::soundVolume, stored);
        settings.writeString(setting::soundMuted, "7");
        SoundControl sound = control();
        sound.load();
        // A number out of range is dropped, not rounded: "-3" gives the default, although
        // nearestStep would make it 25.
        EXPECT_EQ(sound.volume(), SoundControl::defaultVolume) << stored;
        EXPECT_FALSE(sound.isMuted());
    }
}

} // namespace
} // namespace vk

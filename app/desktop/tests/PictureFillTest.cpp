// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/PictureFill.h"

#include "platform/qt/MainWindow.h"
#include "platform/qt/testing/QtTestApp.h"

#include "app/shell/SettingsStore.h"
#include "app/shell/StoredValues.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vk {
namespace {

// Checks that the choice between whole-factor and sharp filling is kept in the settings and
// reaches the window's view. SetUp turns QSettings to a temporary folder before the store is
// opened, so another store opened in the same test finds the same values.
class PictureFillTest : public testing::WithQtApp, public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
        ASSERT_TRUE(settings.open());
    }
    QTemporaryDir folder;
    SettingsStore settings;
};

TEST_F(PictureFillTest, WholeFactorsUnlessTheSharpFillWasChosen)
{
    // Nothing is stored yet, so this is the default.
    EXPECT_EQ(storedFill(settings), PictureView::Fill::WholeFactor);
    // Only 1 means the sharp fill; 7 stands for a number with no meaning and falls back like 0.
    for (const auto& [stored, expected] : {std::pair{1u, PictureView::Fill::Sharp},
                                           {0u, PictureView::Fill::WholeFactor},
                                           {7u, PictureView::Fill::WholeFactor}}) {
        settings.writeInt(setting::windowSharpFill, stored);
        EXPECT_EQ(storedFill(settings), expected) << stored;
    }
}

TEST_F(PictureFillTest, ToggleSwitchesTheViewAndKeepsTheChoice)
{
    MainWindow window;
    toggleFill(window, settings);
    EXPECT_EQ(window.view().fill(), PictureView::Fill::Sharp);
    // A second store on the same folder plays the next start of the program. It has to see the
    // choice although the first store is still open.
    SettingsStore nextRun;
    ASSERT_TRUE(nextRun.open());
    EXPECT_EQ(storedFill(nextRun), PictureView::Fill::Sharp);
    toggleFill(window, settings);
    EXPECT_EQ(window.view().fill(), PictureView::Fill::WholeFactor);
    EXPECT_EQ(storedFill(settings), PictureView::Fill::WholeFactor);
}

} // namespace
} // namespace vk

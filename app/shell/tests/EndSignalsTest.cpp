// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/EndSignals.h"

#include "platform/qt/testing/QtTestApp.h"

#include "app/shell/TextDialog.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

namespace vk {
namespace {

using testing::spinUntil;

TEST(EndSignals, EachSignalToEndReachesTheEventLoop)
{
    testing::qtTestApp();
    int ends = 0;
    EndSignals handlers([&] { ++ends; });
    ASSERT_TRUE(handlers.isInstalled());
    int expected = 0;
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        std::raise(number);
        ++expected;
        EXPECT_TRUE(spinUntil([&] { return ends == expected; })) << number;
    }
}

TEST(EndSignals, ClosesADialogThatRefusesEscape)
{
    testing::qtTestApp();
    TextDialog dialog(0, nullptr);
    int result = -1; // what exec returned
    // The signal comes while the dialog's own loop runs, as in the program.
    EndSignals handlers([] { closeModalDialogs(); });
    QTimer::singleShot(100, [] { std::raise(SIGTERM); });
    QTimer::singleShot(5000, &dialog, [&] { dialog.done(42); }); // the test's own guard
    result = dialog.exec();
    EXPECT_EQ(result, QDialog::Rejected);
}

} // namespace
} // namespace vk

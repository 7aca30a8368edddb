// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/DialogHousekeeping.h"

#include "platform/qt/testing/QtTestApp.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace vk {
namespace {

using namespace std::chrono_literals;
using testing::spinUntil;

// Counts how often DialogHousekeeping calls back while real Qt dialogs open and close. Because
// exec blocks, the checks made during a dialog are queued with a single-shot timer first and run
// inside the dialog's own event loop. The waits are multiples of this period, so a timer running
// wrongly has time for several calls.
constexpr auto period = 20ms;

// Lets the event loop run for a while, as an idle program's would.
void idle(std::chrono::milliseconds length)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < length.count())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(DialogHousekeeping, RunsOnlyWhileAModalDialogIsShown)
{
    testing::qtTestApp();
    int runs = 0;
    DialogHousekeeping housekeeping([&] { ++runs; }, period);

    idle(10 * period);
    EXPECT_EQ(runs, 0) << "no dialog: nothing but the tick may wake the program";

    QDialog modal;
    int runsInDialog = 0;
    // Fires once modal.exec below has started its loop; it must also close the dialog, or exec
    // would not return.
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(spinUntil([&] { return runs >= 3; }, 5000));
        runsInDialog = runs;
        modal.reject();
    });
    modal.exec();
    EXPECT_GE(runsInDialog, 3);

    idle(10 * period);
    EXPECT_FALSE(housekeeping.isRunning());
    // One run beyond the count is allowed, for a timeout around the moment the dialog closes.
    EXPECT_LE(runs, runsInDialog + 1) << "the timer outlived the dialog";
}

TEST(DialogHousekeeping, AWindowThatIsNotModalStartsNothing)
{
    testing::qtTestApp();
    int runs = 0;
    DialogHousekeeping housekeeping([&] { ++runs; }, period);
    QDialog modeless;
    modeless.show();
    idle(10 * period);
    modeless.hide();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(housekeeping.isRunning());
}

TEST(DialogHousekeeping, KeepsRunningWhileASecondDialogOpensAndClosesOverTheFirst)
{
    testing::qtTestApp();
    int runs = 0;
    DialogHousekeeping housekeeping([&] { ++runs; }, period);
    QDialog first;
    int afterSecond = 0;
    // The second dialog's loop runs nested in the first one's, inside this callback. Two more runs
    // after it has closed show that its end did not stop the timer.
    QTimer::singleShot(0, [&] {
        QDialog second(&first);
        QTimer::singleShot(0, [&] {
            spinUntil([&] { return runs >= 2; }, 5000);
            second.accept();
        });
        second.exec();
        afterSecond = runs;
        EXPECT_TRUE(spinUntil([&] { return runs >= afterSecond + 2; }, 5000)) << "the first dialog is still open";
        first.reject();
    });
    first.exec();
    EXPECT_GE(afterSecond, 2);
}

} // namespace
} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/DialogPlacement.h"

#include "platform/qt/testing/QtTestApp.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace vk {
namespace {

using testing::spinUntil;

TEST(DialogPlacement, BesideTheWindowWhereThereIsRoomElseCentredOverIt)
{
    const QRect screen(0, 0, 1024, 768);
    const QSize dialog(330, 450);
    const struct {
        const char* what;
        QRect owner;
        QPoint expected;
    } cases[] = {
        {"room on the right", {100, 100, 326, 450}, {434, 100}},
        {"room only on the left", {600, 50, 326, 450}, {262, 50}},
        {"a window centred at 2x leaves neither side", {192, 0, 646, 768}, {350, 159}},
        {"full screen", {0, 0, 1024, 768}, {347, 159}},
        {"low on the screen: moved up to fit", {100, 500, 326, 450}, {434, 318}},
    };
    for (const auto& c : cases) {
        const QPoint got = dialogPosition(c.owner, dialog, screen);
        EXPECT_EQ(got, c.expected) << c.what << ": " << got.x() << "," << got.y();
        // It never covers the picture when it is beside, and always stays on the screen.
        EXPECT_TRUE(screen.contains(QRect(got, dialog))) << c.what;
    }
}

TEST(DialogPlacement, ADialogLargerThanTheScreenStartsAtItsCorner)
{
    EXPECT_EQ(dialogPosition({0, 0, 320, 240}, {400, 500}, {10, 20, 320, 240}), QPoint(10, 20));
}

TEST(DialogPlacement, FollowsTheScreenOfTheWindow)
{
    // A second screen to the right of the first: the free area is its own.
    const QRect second(1024, 0, 1280, 1024);
    EXPECT_EQ(dialogPosition({1100, 100, 326, 450}, {330, 450}, second), QPoint(1434, 100));
    EXPECT_EQ(dialogPosition({1900, 100, 326, 450}, {330, 450}, second), QPoint(1562, 100));
}

TEST(DialogPlacement, AnOpenDialogStaysBesideItsOwnerWhenTheOwnerIsPlacedLater)
{
    testing::qtTestApp();
    QWidget owner;
    owner.resize(320, 420);
    owner.move(0, 0);
    owner.show();
    QWidget dialog(&owner, Qt::Dialog);
    dialog.setFixedSize(300, 400);
    placeBeside(dialog, owner);
    dialog.show();
    const QRect screen = owner.screen()->availableGeometry();
    ASSERT_GE(screen.width(), 320 + 8 + 300 + 160) << "the offscreen screen is too narrow for the cases";
    // Where the window manager puts the owner after the dialog opened: the
    // dialog goes beside it, on the right and then on the left.
    for (const QPoint to : {QPoint(20, 30), QPoint(screen.right() - 330, 10)}) {
        owner.move(to);
        const auto beside = [&] {
            return dialog.pos() == dialogPosition(owner.frameGeometry(), dialog.frameGeometry().size(), screen);
        };
        EXPECT_TRUE(spinUntil(beside)) << to.x() << "," << to.y() << ": at " << dialog.pos().x() << ","
                                       << dialog.pos().y();
        EXPECT_FALSE(dialog.frameGeometry().intersects(owner.frameGeometry())) << to.x() << "," << to.y();
    }
}

} // namespace
} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
// The best-games window with its portal tab: the local table as before on
// the first tab, the portal asked only once its tab is looked at, and a
// watched run handed on only after the window has closed.

#include "app/desktop/ScoreTableWindow.h"

#include "platform/qt/testing/LoopbackPeer.h"
#include "platform/qt/testing/QtTestApp.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace vk {
namespace {

using testing::LoopbackPeer;
using testing::spinUntil;

// Opens the window as a player would and works it from inside. showTable returns only when the
// dialog has closed, so a test queues its steps in a timer beforehand, and they run in the
// dialog's own event loop. They find the dialog as the active modal widget, change tabs, press
// buttons and close it. What the window hands on goes through the callback made by link, and the
// checks after showTable look at what that callback kept.
const QByteArray oneVerifiedRow = R"({"columns":["name","score","gametime","run"],"rows":[["Eva",12,40000,3]]})";

struct ScoreTableWindowTest : testing::WithQtApp, ::testing::Test {
    LoopbackPeer peer;
    std::vector<demo::InputScript> watched;
    bool dialogGoneWhenWatched = false;
    // A check that fails inside the open window leaves it open: it is
    // closed for it, so that the test fails instead of hanging.
    QTimer rescue;

    ScoreTableWindowTest()
    {
        rescue.setSingleShot(true);
        QObject::connect(&rescue, &QTimer::timeout, [] {
            // There may be no dialog open when the time is up, and then there is nothing to close.
            if (QWidget* open = QApplication::activeModalWidget())
                open->close();
        });
        rescue.start(20000);
    }

    ScoreTableWindow::PortalLink link()
    {
        PortalFetch::Options options;
        options.useSystemProxy = false;
        return {ServerAddress{"127.0.0.1", peer.port(), false}, options, [this](demo::InputScript script) {
                    // Noted at the moment of the call: once showTable has returned the dialog is
                    // gone in any case, and the order could no longer be seen.
                    dialogGoneWhenWatched = QApplication::activeModalWidget() == nullptr;
                    watched.push_back(std::move(script));
                }};
    }
};

TEST_F(ScoreTableWindowTest, TheLocalTableComesFirstAndThePortalIsAskedOnlyOnItsTab)
{
    // Whatever is not a request for the table gets the recording, here with the seed 77 that is
    // checked at the end.
    peer.setResponder([](const LoopbackPeer::Request& request) {
        return request.requestLine().startsWith("GET /api/v1/top")
            ? oneVerifiedRow
            : QByteArray("# demo format: 2\n# seed: 77\n0 -\n4 R\n6 -\n");
    });
    ScoreTableWindow window(nullptr, link());
    // A failed ASSERT in the lambda leaves only the lambda, not the test. This flag shows that the
    // steps were gone through to the end.
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("tables"));
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_NE(tabs->widget(0)->findChild<QTableWidget*>(QStringLiteral("bestGames")), nullptr);
        // The condition never comes true, so this just handles events for 100 ms, time enough for
        // a request sent too early to show up.
        spinUntil([] { return false; }, 100);
        EXPECT_TRUE(peer.requests().isEmpty());
        tabs->setCurrentIndex(1);
        QPushButton* watch = nullptr;
        // The assignment in the condition is meant: it looks for the button until there is one and
        // keeps it for the click.
        ASSERT_TRUE(spinUntil([&] { return (watch = dialog->findChild<QPushButton*>(QStringLiteral("watch"))); }));
        // Changing to the tab has asked once, and nothing has been asked for a second time.
        EXPECT_EQ(peer.requests().size(), 1);
        checked = true;
        watch->click();
    });
    window.showTable(ScoreTable{}, std::nullopt);
    EXPECT_TRUE(checked);
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0].seed(), 77u);
    EXPECT_TRUE(dialogGoneWhenWatched);
}

TEST_F(ScoreTableWindowTest, ClosedWithoutWatchingHandsNothingOn)
{
    peer.setAnswer(oneVerifiedRow);
    ScoreTableWindow window(nullptr, link());
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QTabWidget*>(QStringLiteral("tables"))->setCurrentIndex(1);
        // Waits for the button, so that the window is closed with a run on offer and not before
        // the table has come.
        spinUntil([&] { return dialog->findChild<QPushButton*>(QStringLiteral("watch")) != nullptr; });
        dialog->accept();
    });
    window.showTable(ScoreTable{}, std::nullopt);
    EXPECT_TRUE(watched.empty());
}

TEST_F(ScoreTableWindowTest, WithoutAPortalTheWindowIsTheLocalTableAlone)
{
    ScoreTableWindow window(nullptr);
    // No tab count can be -1, so the 1 expected below also shows that the lambda got as far as
    // counting.
    int tabs = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        tabs = dialog->findChild<QTabWidget*>(QStringLiteral("tables"))->count();
        dialog->accept();
    });
    window.showTable(ScoreTable{}, std::nullopt);
    EXPECT_EQ(tabs, 1);
}

} // namespace
} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
// The best-games window's portal tab against a server of the test's own on
// loopback: the table shown with its verified marks, every way the fetch
// can fail said in the tab, and a verified run's recording handed on.

#include "app/desktop/PortalTablePane.h"

#include "platform/gzip/GzipStream.h"
#include "platform/qt/testing/LoopbackPeer.h"
#include "platform/qt/testing/QtTestApp.h"

#include "app/desktop/WatchedDemo.h"

#include "tests/support/CaseName.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace vk {
namespace {

using testing::LoopbackPeer;
using testing::spinUntil;

// Works the pane through its own widgets, found by object name, while LoopbackPeer plays the
// server with the answer, status or behaviour a test has set. The path is open, then refresh, then
// a wait: replies arrive only while events are handled, so results are waited for with spinUntil.
// This table serves most tests: its first row has run 7 and its second has none, so only the first
// gets a watch button. A click on it fetches the recording, and a playable one ends up in watched.
const QByteArray twoRows =
    R"({"columns":["name","score","gametime","run"],"rows":[["Eva",4471,754000,7],["<i>Bo</i>",120,59000,null]]})";

QByteArray gzip(const QByteArray& text) { return gzipDeflated(text); }

struct PortalTablePaneTest : testing::WithQtApp, ::testing::Test {
    LoopbackPeer peer;
    std::vector<demo::InputScript> watched;
    // Declared last and so destroyed first, while the peer and the watched list its callback
    // writes to are still there.
    std::unique_ptr<PortalTablePane> pane;

    // The port is a parameter so that a test can point the pane at one where nobody listens.
    void open(std::uint16_t port, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000))
    {
        PortalFetch::Options options;
        options.timeout = timeout;
        // A proxy set up on the machine could otherwise get between the pane and the loopback
        // server.
        options.useSystemProxy = false;
        // Replaces and destroys the pane of an earlier call, so a test can open a fresh one for
        // each of its cases.
        pane = std::make_unique<PortalTablePane>(
            ServerAddress{"127.0.0.1", port, false}, options,
            [this](demo::InputScript s) { watched.push_back(std::move(s)); }, nullptr);
        pane->show();
    }
    void open() { open(peer.port()); }
    QTableWidget& grid() { return *pane->findChild<QTableWidget*>(QStringLiteral("portalGames")); }
    QString status() const
    {
        const auto* label = pane->findChild<QLabel*>(QStringLiteral("portalStatus"));
        // A hidden label counts as no message, whatever text it still has. A widget is visible
        // only when its parents are, which is why open shows the pane.
        return label->isVisible() ? label->text() : QString();
    }
    // Waits for a part of the text, so a case need not repeat the whole message in both languages.
    bool statusSays(const char* text)
    {
        return spinUntil([&] { return status().contains(QString::fromUtf8(text)); });
    }
    // Column 5 holds the button. The result is null for a row without one, and tests use that to
    // tell the rows apart.
    QPushButton* watchButton(int row) { return qobject_cast<QPushButton*>(grid().cellWidget(row, 5)); }
};

TEST_F(PortalTablePaneTest, ShowsTheRowsWithTheirVerifiedMarksAndAsksForVerifiedOnlyOnRequest)
{
    peer.setAnswer(twoRows);
    open();
    pane->refresh();
    ASSERT_TRUE(spinUntil([&] { return grid().rowCount() == 2; })) << status().toStdString();
    EXPECT_EQ(peer.requests().at(0).requestLine(), "GET /api/v1/top?limit=10 HTTP/1.1");
    EXPECT_EQ(grid().item(0, 1)->text(), QStringLiteral("4471"));
    // 754000 ms are 754 seconds, which is 12 minutes and 34 seconds.
    EXPECT_EQ(grid().item(0, 2)->text(), QStringLiteral("12:34"));
    EXPECT_EQ(grid().item(0, 3)->text(), QStringLiteral("Eva"));
    EXPECT_EQ(grid().item(0, 4)->text(), QString::fromUtf8("\u2713"));
    EXPECT_EQ(grid().item(1, 3)->text(), QStringLiteral("<i>Bo</i>"));
    EXPECT_EQ(grid().item(1, 4)->text(), QString());
    // Only a verified run can be watched.
    ASSERT_NE(watchButton(0), nullptr);
    EXPECT_EQ(watchButton(1), nullptr);
    EXPECT_TRUE(status().isEmpty());

    // Ticking the box sends the second request by itself; refresh is not called again.
    pane->findChild<QCheckBox*>(QStringLiteral("verifiedOnly"))->setChecked(true);
    ASSERT_TRUE(spinUntil([&] { return peer.requests().size() == 2; }));
    EXPECT_EQ(peer.requests().at(1).requestLine(), "GET /api/v1/top?limit=10&verified=1 HTTP/1.1");
}

TEST_F(PortalTablePaneTest, SaysWhenTheServerCannotBeReached)
{
    // A port that was just free: nothing listens on it.
    QTcpServer probe;
    // Port 0 lets the system pick a free port, and closing the probe frees it again.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const auto port = probe.serverPort();
    probe.close();
    open(port);
    pane->refresh();
    EXPECT_TRUE(statusSays("Kunde inte nå servern/Could not reach the server")) << status().toStdString();
    EXPECT_EQ(grid().rowCount(), 0);
}

TEST_F(PortalTablePaneTest, SaysWhenTheServerDoesNotAnswerInTime)
{
    peer.setBehaviour(LoopbackPeer::Behaviour::silent);
    // A short limit of 300 ms, so that the test need not wait out the usual five seconds.
    open(peer.port(), std::chrono::milliseconds(300));
    pane->refresh();
    EXPECT_TRUE(statusSays("did not answer in time")) << status().toStdString();
}

// One bad reply: what names the case, and said is a part of the message the tab has to show.
struct Nonsense {
    const char* what;
    QByteArray body;
    int status;
    const char* said;
};

class PortalTablePaneNonsense : public PortalTablePaneTest, public ::testing::WithParamInterface<Nonsense> {};

TEST_P(PortalTablePaneNonsense, KeepsTheRowsShownAndSaysWhy)
{
    peer.setAnswer(twoRows);
    open();
    pane->refresh();
    ASSERT_TRUE(spinUntil([&] { return grid().rowCount() == 2; }));
    // Set only after the good table is in, so that there are rows to lose.
    peer.setAnswer(GetParam().body, GetParam().status);
    pane->refresh();
    EXPECT_TRUE(statusSays(GetParam().said)) << status().toStdString();
    EXPECT_EQ(grid().rowCount(), 2);
}

// The cut table stops after 40 bytes, inside the list of columns. The server error carries a
// perfectly good table, so the status has to count before the body. The oversized reply is one
// byte past the limit and must be called too large, not senseless, although it is only spaces.
INSTANTIATE_TEST_SUITE_P(
    Replies, PortalTablePaneNonsense,
    ::testing::Values(Nonsense{"html page", "<html><body>Hello</body></html>", 200, "made no sense"},
                      Nonsense{"cut table", twoRows.left(40), 200, "made no sense"},
                      Nonsense{"server error", twoRows, 500, "HTTP 500"},
                      Nonsense{"not found", "", 404, "does not have it"},
                      Nonsense{"oversized", QByteArray(maxPortalTableBytes + 1, ' '), 200, "too large"}),
    testsupport::NameByWhat{});

TEST_F(PortalTablePaneTest, ARecordingCutShortIsNotPlayedAsAShorterGame)
{
    // Plain text: only the transport can tell that it is not all there.
    const QByteArray demo = "# demo format: 2\n# seed: 5\n0 -\n3 R\n8 -\n120 L\n400 -\n";
    peer.setResponder([&](const LoopbackPeer::Request& request) {
        return request.requestLine().startsWith("GET /api/v1/top") ? twoRows : demo;
    });
    open();
    pane->refresh();
    ASSERT_TRUE(spinUntil([&] { return watchButton(0) != nullptr; }));
    // Switched only now, so that the table arrives whole and just the recording is cut.
    peer.setBehaviour(LoopbackPeer::Behaviour::cutInTheMiddle);
    watchButton(0)->click();
    EXPECT_TRUE(statusSays("broken off")) << status().toStdString();
    EXPECT_TRUE(watched.empty());
}

TEST_F(PortalTablePaneTest, WatchFetchesTheVerifiedRunsRecordingAndHandsOnItsDemo)
{
    // The seed comes from the header line and the last tick from the final line, "8 -", as the
    // checks at the end expect.
    const QByteArray demo = gzip("# demo format: 2\n# seed: 1234\n0 -\n3 R\n8 -\n");
    peer.setResponder([&](const LoopbackPeer::Request& request) {
        return request.requestLine().startsWith("GET /api/v1/top") ? twoRows : demo;
    });
    open();
    pane->refresh();
    ASSERT_TRUE(spinUntil([&] { return watchButton(0) != nullptr; }));
    watchButton(0)->click();
    ASSERT_TRUE(spinUntil([&] { return !watched.empty(); })) << status().toStdString();
    // The 7 in the path is the run number from the first row of the table.
    EXPECT_EQ(peer.requests().back().requestLine(), "GET /api/v1/runs/7/demo HTTP/1.1");
    EXPECT_EQ(watched[0].seed(), 1234u);
    EXPECT_EQ(watched[0].lastTick(), 8u);
}

TEST_F(PortalTablePaneTest, ARecordingThatCannotBePlayedIsSaidAndNotWatched)
{
    struct Case {
        QByteArray body;
        int status;
        const char* said;
    };
    // The second demo has good lines but no seed line, and the third is one byte past the limit.
    const Case cases[] = {
        {gzip("this is no demo\n"), 200, "cannot be played"},
        {gzip("0 -\n3 R\n"), 200, "no seed"},
        {QByteArray(maxDemoDownloadBytes + 1, 'x'), 200, "too large"},
        {"", 404, "does not have it"},
    };
    for (const Case& c : cases) {
        watched.clear();
        // Set anew for each case, because the answer refers to that case's body.
        peer.setResponder([&](const LoopbackPeer::Request& request) {
            return request.requestLine().startsWith("GET /api/v1/top") ? twoRows : c.body;
        });
        // The responder gives the body and setAnswer the status. The table needs 200 to arrive;
        // the case's own status is set once the watch button is there.
        peer.setAnswer({}, 200);
        open();
        pane->refresh();
        ASSERT_TRUE(spinUntil([&] { return watchButton(0) != nullptr; }));
        peer.setAnswer({}, c.status);
        watchButton(0)->click();
        EXPECT_TRUE(statusSays(c.said)) << c.said << ": " << status().toStdString();
        EXPECT_TRUE(watched.empty()) << c.said;
    }
}

} // namespace
} // namespace vk

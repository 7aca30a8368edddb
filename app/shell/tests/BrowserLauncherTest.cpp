// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/BrowserLauncher.h"

#include "platform/qt/testing/QtTestApp.h"

#include "app/desktop/AddressDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace vk {
namespace {

// Polls as the main loop does, once per pass, until something is reported
// or the opener has surely ended.
std::optional<std::string> failureWithin(DesktopPageOpener& opener, std::chrono::milliseconds limit)
{
    // A failure is returned as soon as a poll sees it, but nothing is returned only once the limit
    // has run out. A test that expects nothing therefore waits its whole limit, and one that
    // expects a failure can afford a long one.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (auto failed = opener.takeFailedAddress())
            return failed;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

TEST(BrowserLauncher, AnOpenerThatFailsOrCannotStartReportsItsAddressOnce)
{
    // Three ways to fail: a program that starts and returns a failure status, a program that does
    // not exist, and a shell script that picks its own status. In the last, the word after the
    // script becomes the shell's $0, so that an address added to the command arrives as $1.
    const struct {
        const char* what;
        std::vector<std::string> command;
    } cases[] = {
        {"no browser set up", {"false"}},
        {"no opener installed", {"vindelkast-no-such-opener"}},
        {"the opener's own failure status", {"sh", "-c", "exit 3", "opener"}},
    };
    for (const auto& c : cases) {
        DesktopPageOpener opener(c.command);
        opener.open("http://localhost:8447/447447/");
        EXPECT_EQ(failureWithin(opener, std::chrono::seconds(5)), "http://localhost:8447/447447/") << c.what;
        // Taking the address must also remove it, or the main loop would report the same failure
        // on every pass.
        EXPECT_EQ(opener.takeFailedAddress(), std::nullopt) << c.what;
    }
}

TEST(BrowserLauncher, AnOpenerThatSucceedsReportsNothing)
{
    DesktopPageOpener opener({"true"});
    opener.open("http://localhost:8447/");
    EXPECT_EQ(failureWithin(opener, std::chrono::milliseconds(500)), std::nullopt);
}

TEST(BrowserLauncher, TheAddressIsOneArgumentThatNoShellReads)
{
    // The opener sees exactly one argument, unchanged; a shell would have
    // split it or run what follows the semicolon.
    DesktopPageOpener opener({"sh", "-c", "[ $# -eq 1 ] && [ \"$1\" = 'http://x/?a=1;exit 0 b' ] || exit 9", "opener"});
    // The address holds a semicolon and a space on purpose. If it were split, the argument count
    // or the comparison would fail and the script would end with 9, which counts as a failure.
    opener.open("http://x/?a=1;exit 0 b");
    EXPECT_EQ(failureWithin(opener, std::chrono::milliseconds(800)), std::nullopt);
    // The counterpart of the check above: here the comparison must fail and be reported. It shows
    // that the silence of the first opener comes from a matching argument and not from a script
    // whose status goes unnoticed.
    DesktopPageOpener other({"sh", "-c", "[ \"$1\" = 'expected' ] || exit 9", "opener"});
    other.open("something else");
    EXPECT_EQ(failureWithin(other, std::chrono::seconds(5)), "something else");
}

TEST(BrowserLauncher, FailuresComeOldestFirst)
{
    DesktopPageOpener opener({"vindelkast-no-such-opener"});
    opener.open("http://a/");
    opener.open("http://b/");
    // Taken at once, without failureWithin: a program that cannot be started has to be known as
    // failed by the time open returns. Each call gives one address, in the order they were opened.
    EXPECT_EQ(opener.takeFailedAddress(), "http://a/");
    EXPECT_EQ(opener.takeFailedAddress(), "http://b/");
}

// Qt needs its application object before a widget is created. Bases are constructed in the order
// written, so WithQtApp comes before the test's own part and before the dialog in the body.
class AddressDialogTest : public testing::WithQtApp, public ::testing::Test {};

TEST_F(AddressDialogTest, ShowsTheAddressSelectableAndCopiesIt)
{
    AddressDialog dialog("http://localhost:8447/useradm/challenge/", nullptr);
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Webbadress/Web address"));
    EXPECT_EQ(dialog.addressField().text(), QStringLiteral("http://localhost:8447/useradm/challenge/"));
    EXPECT_TRUE(dialog.addressField().isReadOnly());
    // Emptied first, so that the text found afterwards can only come from the click and not from
    // something copied earlier.
    QGuiApplication::clipboard()->clear();
    dialog.copyButton().click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("http://localhost:8447/useradm/challenge/"));
    EXPECT_EQ(dialog.copyButton().text(), QString::fromUtf8("Kopierad/Copied"));
    EXPECT_TRUE(dialog.okButton().isDefault());
    // The click has to close the dialog by itself, as nothing else in the test hides it.
    dialog.okButton().click();
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/pages/Html.h"
#include "portal/pages/MemberFields.h"

#include <gtest/gtest.h>

namespace vk::portal {
namespace {

TEST(Html, EscapesEverythingThatCouldOpenMarkupOrLeaveAnAttribute)
{
    EXPECT_EQ(escapeHtml(QStringLiteral("<script>alert(\"x\")</script> & 'y'")).toStdString(),
              "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;y&#39;");
    // Letters outside ASCII and %1, which QString::arg() would treat as a place to fill, must pass
    // unchanged.
    EXPECT_EQ(escapeHtml(QStringLiteral("Åsa %1 ö")).toStdString(), "Åsa %1 ö");
}

// The input is in milliseconds: 61999 is 61 whole seconds, so 1:01 with the rest dropped. Minutes
// do not turn into hours, and a negative time shows as zero.
TEST(Html, GameTimeAsMinutesAndSeconds)
{
    EXPECT_EQ(formatGameTime(0).toStdString(), "0:00");
    EXPECT_EQ(formatGameTime(61999).toStdString(), "1:01");
    EXPECT_EQ(formatGameTime(3600000).toStdString(), "60:00");
    EXPECT_EQ(formatGameTime(-5).toStdString(), "0:00");
}

TEST(MemberFields, EmailAddresses)
{
    for (const char* good : {"anna@example.se", "a.b+c@sub.example.org", "  anna@example.se  "})
        EXPECT_FALSE(checkEmail(QString::fromUtf8(good))) << good;
    // 52 letters and the 12 characters of "@example.com" make exactly the limit; one more letter
    // must be refused.
    const QString longest = QString(52, QLatin1Char('a')) + QStringLiteral("@example.com"); // 64
    EXPECT_FALSE(checkEmail(longest));
    EXPECT_TRUE(checkEmail(QLatin1Char('a') + longest)) << "the game sends at most 64 characters";
    // The last entry holds a line break, which could add a header line to a letter.
    for (const char* bad :
         {"", "anna", "@example.se", "anna@", "anna@se", "anna@@example.se", "an na@example.se", "anna@example..se",
          "anna@.example.se", "<b>@example.se", "anna@exämple.se", "anna@example.se\r\nBcc: x@y.z"})
        EXPECT_TRUE(checkEmail(QString::fromUtf8(bad))) << bad;
}

TEST(MemberFields, DisplayNames)
{
    EXPECT_FALSE(checkDisplayName(QStringLiteral("<b>Åsa</b> & co")));
    // 32 characters are the most a name may have.
    EXPECT_FALSE(checkDisplayName(QString(32, QLatin1Char('x'))));
    EXPECT_TRUE(checkDisplayName(QString(33, QLatin1Char('x'))));
    EXPECT_TRUE(checkDisplayName(QStringLiteral("   ")));
    EXPECT_TRUE(checkDisplayName(QStringLiteral("a\u202Eb"))) << "a direction override could disguise a name";
    EXPECT_TRUE(checkDisplayName(QStringLiteral("a\u0007b")));
}

// Accepted lengths run from 8 to 16. "hemligtå" has eight characters, so it is the å that gets it
// refused.
TEST(MemberFields, PasswordsTheGameCanSend)
{
    EXPECT_FALSE(checkNewPassword(QStringLiteral("hemligt1"), QStringLiteral("hemligt1")));
    EXPECT_FALSE(checkNewPassword(QStringLiteral("1234567890123456"), QStringLiteral("1234567890123456")));
    EXPECT_TRUE(checkNewPassword(QStringLiteral("12345678901234567"), QStringLiteral("12345678901234567")));
    EXPECT_TRUE(checkNewPassword(QStringLiteral("kort"), QStringLiteral("kort")));
    EXPECT_TRUE(checkNewPassword(QStringLiteral("hemligtå"), QStringLiteral("hemligtå")));
    EXPECT_TRUE(checkNewPassword(QStringLiteral("hemligt1"), QStringLiteral("hemligt2")));
}

} // namespace
} // namespace vk::portal

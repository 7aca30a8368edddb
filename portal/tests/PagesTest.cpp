// SPDX-License-Identifier: GPL-3.0-or-later
// The portal's pages over real HTTP: registration, password resets through
// the outbox, the high-score table and the pages the game opens.

#include "portal/tests/support/PortalHarness.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace vk::portal {
namespace {

using namespace testing;

// Decodes the body as UTF-8, so that Swedish letters can be compared with the literals in the
// tests.
QString text(const HttpResponse& response) { return QString::fromUtf8(response.body); }

// Fills in the form as a browser would. Without a fourth value the password is sent twice; an
// empty one counts as left out, so this helper cannot send an empty repetition.
HttpResponse registerMember(PortalHarness& portal, const QByteArray& mail, const QByteArray& name,
                            const QByteArray& password, const QByteArray& repeated = {})
{
    return post(portal.port(), "/registrera/",
                formBody({{"mail", mail},
                          {"namn", name},
                          {"losen", password},
                          {"losen2", repeated.isEmpty() ? password : repeated}}));
}

// Registers a score as the game does and gives the number on the first line of the answer. The
// tests below take 0 as accepted and 3 as the answer to a password that no longer holds.
int gameCode(PortalHarness& portal, const std::string& user, const std::string& password, int score = 5)
{
    return post(portal.port(), "/r0003.asp", gameBody(user, password, score)).body.split('\n').value(0).toInt();
}

// Follows a member from the empty form to a first score, so that the web form and the game's own
// request are shown to agree on address and password.
TEST(Pages, RegistrationMakesAMemberWhoseScoresTheGameCanRegister)
{
    PortalHarness portal;
    const HttpResponse form = get(portal.port(), "/registrera/");
    EXPECT_EQ(form.status, 200);
    EXPECT_TRUE(text(form).contains(QStringLiteral("name=\"losen2\"")));

    const HttpResponse done = registerMember(portal, "Anna@Example.se", "Anna Å", "hemligt1");
    EXPECT_EQ(done.status, 200);
    EXPECT_TRUE(text(done).contains(QStringLiteral("Välkommen, Anna Å!")));
    const auto member = portal.store().memberByEmail(QStringLiteral("anna@example.se"));
    ASSERT_TRUE(member);
    // The stored text names its scheme first and must not contain the password as typed.
    EXPECT_TRUE(member->passwordHash.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    EXPECT_FALSE(member->passwordHash.contains(QStringLiteral("hemligt1")));
    EXPECT_EQ(gameCode(portal, "anna@example.se", "hemligt1"), 0);
}

TEST(Pages, RegistrationErrorsAreClearAndKeepWhatWasTyped)
{
    PortalHarness portal;
    ASSERT_EQ(registerMember(portal, "anna@example.se", "Anna", "hemligt1").status, 200);
    // One refused form and a piece of the message that the answer must show.
    struct Bad {
        QByteArray mail, name, password, repeated;
        const char* says;
    };
    // Each entry has a single thing wrong, so the expected message can only come from that field.
    // The first two differ from the registered member in case alone and must still clash with it.
    // With the registration above this makes eight posts, within the ten that
    // RegistrationsArePacedPerAddress sees accepted.
    const Bad cases[] = {
        {"ANNA@example.se", "Other", "hemligt1", {}, "Det finns redan en medlem med den e-postadressen"},
        {"bertil@example.se", "anna", "hemligt1", {}, "Namnet används redan"},
        {"bertil", "Bertil", "hemligt1", {}, "Det ser inte ut som en e-postadress"},
        {"bertil@example.se", "Bertil", "kort", {}, "8 till 16 tecken"},
        {"bertil@example.se", "Bertil", "12345678901234567", {}, "8 till 16 tecken"},
        {"bertil@example.se", "Bertil", "hemligt1", "hemligt2", "inte lika"},
        {"bertil@example.se", "", "hemligt1", {}, "Skriv det namn"},
    };
    for (const Bad& c : cases) {
        const HttpResponse response = registerMember(portal, c.mail, c.name, c.password, c.repeated);
        EXPECT_EQ(response.status, 400) << c.says;
        EXPECT_TRUE(text(response).contains(QString::fromUtf8(c.says))) << c.says;
        // Looks for the address inside a value attribute and not just anywhere on the page, since
        // the error text might mention it too.
        EXPECT_TRUE(text(response).contains(QStringLiteral("value=\"%1\"").arg(QString::fromUtf8(c.mail.trimmed()))))
            << "the address stays in its field: " << c.says;
        EXPECT_FALSE(text(response).contains(QString::fromUtf8(c.password))) << "passwords are never sent back";
    }
    // Bertil's address was sent in several refused forms; none of them may have left a member
    // behind.
    EXPECT_FALSE(portal.store().memberByEmail(QStringLiteral("bertil@example.se")));
}

TEST(Pages, WhatMembersTypedIsShownAsTextEverywhere)
{
    PortalHarness portal;
    const QByteArray name = "<img src=x onerror=alert(1)>%1\"'";
    ASSERT_EQ(registerMember(portal, "anna@example.se", name, "hemligt1").status, 200);
    ASSERT_EQ(gameCode(portal, "anna@example.se", "hemligt1", 447), 0);
    const QString escaped = QStringLiteral("&lt;img src=x onerror=alert(1)&gt;%1&quot;&#39;");
    const QString home = text(get(portal.port(), "/"));
    EXPECT_FALSE(home.contains(QStringLiteral("<img"))) << "no markup from a member";
    EXPECT_EQ(home.count(escaped), 2) << "in the table and among the newest";
    const QString challenge = text(
        post(portal.port(), "/useradm/challenge/", formBody({{"mail", "anna@example.se"}, {"losen", "hemligt1"}})));
    EXPECT_TRUE(challenge.contains(escaped));
    EXPECT_FALSE(challenge.contains(QStringLiteral("<img")));
    const QString forgotten = text(get(portal.port(), "/getpass.asp?mail=%22%3E%3Cscript%3Ex%3C/script%3E"));
    EXPECT_FALSE(forgotten.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(forgotten.contains(QStringLiteral("value=\"&quot;&gt;&lt;script&gt;x&lt;/script&gt;\"")));
}

// Anna scores 300 and then 100, Bertil 500 in between. The table must show 500 and 300, while the
// list of newest scores must also have the 100.
TEST(Pages, HomePageShowsBestScorePerMemberAndTheNewest)
{
    PortalHarness portal;
    portal.addMember(QStringLiteral("anna@example.se"), QStringLiteral("Anna"), "hemligt1");
    portal.addMember(QStringLiteral("bertil@example.se"), QStringLiteral("Bertil"), "hemligt2");
    // Has to be asked before the first score is registered, as the text belongs to the empty
    // table.
    EXPECT_TRUE(text(get(portal.port(), "/")).contains(QStringLiteral("Inga poäng ännu")));
    ASSERT_EQ(gameCode(portal, "anna@example.se", "hemligt1", 300), 0);
    ASSERT_EQ(gameCode(portal, "bertil@example.se", "hemligt2", 500), 0);
    ASSERT_EQ(gameCode(portal, "anna@example.se", "hemligt1", 100), 0);
    const QString home = text(get(portal.port(), "/"));
    const qsizetype best = home.indexOf(QStringLiteral("id=\"best\""));
    const qsizetype newest = home.indexOf(QStringLiteral("id=\"newest\""));
    ASSERT_GT(best, 0);
    ASSERT_GT(newest, best);
    // Cuts out the part between the two headings, so that a score found in the newest list does
    // not count as one in the table. This relies on the table coming first, which the assertion
    // above makes sure of.
    const QString table = home.mid(best, newest - best);
    EXPECT_LT(table.indexOf(QStringLiteral(">Bertil<")), table.indexOf(QStringLiteral(">Anna<")));
    EXPECT_TRUE(table.contains(QStringLiteral(">300<")));
    EXPECT_FALSE(table.contains(QStringLiteral(">100<"))) << "only each member's best";
    EXPECT_TRUE(table.contains(QStringLiteral(">1:01<"))) << "the game time of that score";
    EXPECT_TRUE(home.mid(newest).contains(QStringLiteral(">100<")));
    EXPECT_TRUE(home.contains(QStringLiteral("href=\"/registrera/\"")));
    EXPECT_TRUE(home.contains(QStringLiteral("href=\"/useradm/challenge/\"")));
}

// Gives the text of the letter only when the outbox holds exactly one; with none, with several or
// with an unreadable file the result is empty. A test that expects more letters has to count the
// files itself.
QString onlyOutboxMail(PortalHarness& portal)
{
    const QDir outbox(portal.outboxFolder());
    const QStringList mails = outbox.entryList({QStringLiteral("*.eml")}, QDir::Files);
    if (mails.size() != 1)
        return {};
    QFile file(outbox.filePath(mails.first()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Takes one token through its whole life: asked for, mailed, opened, tried with unequal passwords,
// used, and then refused. The order of the requests matters, because each step depends on what the
// one before left behind.
TEST(Pages, PasswordResetThroughTheOutbox)
{
    PortalHarness portal;
    portal.addMember(QStringLiteral("anna@example.se"), QStringLiteral("Anna"), "gammalt1");
    ASSERT_EQ(gameCode(portal, "anna@example.se", "gammalt1"), 0); // the old password is now remembered

    const HttpResponse form = get(portal.port(), "/getpass.asp?mail=anna%40example.se");
    EXPECT_EQ(form.status, 200);
    EXPECT_TRUE(text(form).contains(QStringLiteral("value=\"anna@example.se\"")));

    // Asked for with a capital A, yet the letter must go to the address as the member registered
    // it.
    const HttpResponse asked = post(portal.port(), "/getpass.asp", formBody({{"mail", "Anna@example.se"}}));
    EXPECT_EQ(asked.status, 200);
    EXPECT_TRUE(text(asked).contains(QStringLiteral("utkorg"))) << "the page says where the letter went";
    const QString mail = onlyOutboxMail(portal);
    ASSERT_FALSE(mail.isEmpty());
    EXPECT_TRUE(mail.contains(QStringLiteral("To: anna@example.se")));
    // The whole link is matched, but only path and query are captured, because the request goes to
    // the port the harness listens on and not to the one in the link. A token is 64 hexadecimal
    // digits.
    const QRegularExpressionMatch link =
        QRegularExpression(QStringLiteral("http://portal\\.test:8447(/aterstall/\\?token=[0-9a-f]{64})")).match(mail);
    ASSERT_TRUE(link.hasMatch()) << mail.toStdString();
    const QByteArray target = link.captured(1).toUtf8();
    const QByteArray token = target.mid(target.indexOf('=') + 1);
    // The letter contains a working link, so neither the group nor others may read the file.
    EXPECT_EQ(
        QFile::permissions(QDir(portal.outboxFolder())
                               .filePath(QDir(portal.outboxFolder()).entryList({QStringLiteral("*.eml")}).first())) &
            (QFile::ReadOther | QFile::ReadGroup),
        QFile::Permissions());

    // Opening the link only shows the form and must not use up the token, or the posts below would
    // fail.
    EXPECT_EQ(get(portal.port(), target).status, 200);
    // The two passwords differ. A refused form must leave the token usable, which the next post
    // shows by sending the same one.
    EXPECT_EQ(
        post(portal.port(), "/aterstall/", formBody({{"token", token}, {"losen", "nyttnytt"}, {"losen2", "annat12"}}))
            .status,
        400);
    const HttpResponse changed =
        post(portal.port(), "/aterstall/", formBody({{"token", token}, {"losen", "nyttnytt"}, {"losen2", "nyttnytt"}}));
    EXPECT_EQ(changed.status, 200);
    EXPECT_TRUE(text(changed).contains(QStringLiteral("Ditt nya lösenord gäller")));
    // This is what the score at the start of the test was for: the old password had been accepted
    // once and was remembered, so a reset that changed only the database would still let it in.
    EXPECT_EQ(gameCode(portal, "anna@example.se", "gammalt1"), 3) << "the remembered old password is forgotten";
    EXPECT_EQ(gameCode(portal, "anna@example.se", "nyttnytt"), 0);
    EXPECT_EQ(get(portal.port(), target).status, 404) << "a link works once";
    // Posting straight to the form must fail as well as opening the link, since the token was
    // removed together with the password change.
    EXPECT_EQ(
        post(portal.port(), "/aterstall/", formBody({{"token", token}, {"losen", "tredje33"}, {"losen2", "tredje33"}}))
            .status,
        404);
    // A token of the right length that was never given out gets the same 404 as a used one.
    EXPECT_EQ(get(portal.port(), "/aterstall/?token=" + QByteArray(64, 'a')).status, 404);
}

TEST(Pages, ResetLinksExpireAndUnknownAddressesGetTheSameAnswerButNoMail)
{
    PortalHarness portal;
    // An unknown address is answered with 200, just as a known one is below; the empty outbox is
    // the only difference.
    const HttpResponse unknown = post(portal.port(), "/getpass.asp", formBody({{"mail", "nobody@example.se"}}));
    EXPECT_EQ(unknown.status, 200);
    EXPECT_TRUE(onlyOutboxMail(portal).isEmpty());

    portal.addMember(QStringLiteral("anna@example.se"), QStringLiteral("Anna"), "gammalt1");
    ASSERT_EQ(post(portal.port(), "/getpass.asp", formBody({{"mail", "anna@example.se"}})).status, 200);
    // Finds a letter only if the outbox holds exactly one, so this also depends on the unknown
    // address having left none.
    const QString mail = onlyOutboxMail(portal);
    const QRegularExpressionMatch link =
        QRegularExpression(QStringLiteral("(/aterstall/\\?token=[0-9a-f]{64})")).match(mail);
    ASSERT_TRUE(link.hasMatch());
    // Moves the portal's clock on by 3600000 milliseconds, one hour, without waiting. The store
    // treats a token as expired from its end time on, so a link that ends at this very moment is
    // already refused.
    portal.clock() += 60 * 60 * 1000;
    EXPECT_EQ(get(portal.port(), link.captured(1).toUtf8()).status, 404);
}

// Five requests get the same status, but only three letters are written. The person asking is not
// told by the status that the limit was reached.
TEST(Pages, ResetMailsAreLimitedPerMember)
{
    PortalHarness portal;
    portal.addMember(QStringLiteral("anna@example.se"), QStringLiteral("Anna"), "gammalt1");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(post(portal.port(), "/getpass.asp", formBody({{"mail", "anna@example.se"}})).status, 200);
    EXPECT_EQ(QDir(portal.outboxFolder()).entryList({QStringLiteral("*.eml")}, QDir::Files).size(), 3);
}

TEST(Pages, ThePagesTheGameOpensAreThereInBothLanguages)
{
    PortalConfig config;
    config.downloadUrl = QStringLiteral("https://spel.example.se/hamta/");
    config.latestVersion = 2;
    PortalHarness portal(config);
    struct Page {
        QByteArray target;
        int status;
        const char* swedish;
        const char* english;
    };
    const Page pages[] = {
        {"/", 200, "Topplistan", "The high scores"},
        {"/registrera/", 200, "Bli medlem", "Become a member"},
        {"/getpass.asp?mail=anna%40example.se", 200, "Glömt lösenordet", "Forgotten password"},
        {"/dll/", 200, "serverHost=portal.test:8447", "Quit the game"},
        {"/version.asp?gameid=2", 200, "är version 2", "is version 2"},
        {"/useradm/challenge/", 200, "Utmana dina vänner", "Challenge your friends"},
        {"/447447/", 200, "Sponsorn", "The sponsor"},
        {"/version.asp?gameid=x", 404, "Okänd version", "Unknown version"},
        // Only what the portal knows: not whatever number the address names.
        {"/version.asp?gameid=99", 404, "känner inte till version 99", "knows of no version 99"},
        {"/version.asp?gameid=1", 200, "är version 2", "is version 2"},
        {"/useradm/challenge/?medlem=99", 404, "Utmaningen finns inte", "No such challenge"},
        {"/nowhere", 404, "Sidan finns inte", "Page not found"},
    };
    for (const Page& page : pages) {
        const HttpResponse response = get(portal.port(), page.target);
        EXPECT_EQ(response.status, page.status) << page.target.constData();
        EXPECT_TRUE(text(response).contains(QString::fromUtf8(page.swedish))) << page.target.constData();
        EXPECT_TRUE(text(response).contains(QString::fromUtf8(page.english))) << page.target.constData();
        EXPECT_EQ(response.header("Content-Type"), "text/html; charset=utf-8") << page.target.constData();
        EXPECT_TRUE(response.header("Content-Security-Policy").contains("default-src 'none'"))
            << page.target.constData();
        EXPECT_EQ(response.header("X-Content-Type-Options"), "nosniff");
    }
    EXPECT_TRUE(
        text(get(portal.port(), "/version.asp?gameid=2")).contains(QStringLiteral("https://spel.example.se/hamta/")));
    const HttpResponse css = get(portal.port(), "/stil.css");
    EXPECT_EQ(css.status, 200);
    EXPECT_EQ(css.header("Content-Type"), "text/css; charset=utf-8");
    const HttpResponse moved = get(portal.port(), "/registrera");
    EXPECT_EQ(moved.status, 301);
    EXPECT_EQ(moved.header("Location"), "/registrera/");
    EXPECT_EQ(get(portal.port(), "/aterstall?token=abc").header("Location"), "/aterstall/?token=abc");
}

HttpResponse challengeOf(PortalHarness& portal, const QByteArray& mail, const QByteArray& password)
{
    return post(portal.port(), "/useradm/challenge/", formBody({{"mail", mail}, {"losen", password}}));
}

TEST(Pages, ChallengeShowsTheBestScoreToBeatAndALinkToShare)
{
    PortalHarness portal;
    const std::int64_t anna = portal.addMember(QStringLiteral("anna@example.se"), QStringLiteral("Anna"), "hemligt1");
    EXPECT_TRUE(
        text(challengeOf(portal, "anna@example.se", "hemligt1")).contains(QStringLiteral("inga registrerade poäng")));
    ASSERT_EQ(gameCode(portal, "anna@example.se", "hemligt1", 447), 0);
    const QString own = text(challengeOf(portal, "anna@example.se", "hemligt1"));
    const QString share = QStringLiteral("http://portal.test:8447/useradm/challenge/?medlem=%1").arg(anna);
    EXPECT_TRUE(own.contains(share)) << own.toStdString();
    EXPECT_TRUE(own.contains(QStringLiteral(">447 <")));
    EXPECT_TRUE(own.contains(QStringLiteral("Plats 1")));
    EXPECT_TRUE(own.contains(QStringLiteral("mailto:?subject=")));
    const QString challenge =
        text(get(portal.port(), QStringLiteral("/useradm/challenge/?medlem=%1").arg(anna).toUtf8()));
    EXPECT_TRUE(challenge.contains(QStringLiteral("Anna utmanar dig!")));
    EXPECT_TRUE(challenge.contains(QStringLiteral("href=\"/#topplista\"")));
}

// Typing an address showed its member's name, best score and rank to
// anyone: now only the password opens them, and a stranger cannot tell a
// member's address from any other.
TEST(Pages, TheChallengePageDoesNotTellWhoIsAMember)
{
    PortalHarness portal;
    portal.addMember(QStringLiteral("anna@example.se"), QStringLiteral("Anna Secret"), "hemligt1");
    ASSERT_EQ(gameCode(portal, "anna@example.se", "hemligt1", 447), 0);
    const QString typed = text(get(portal.port(), "/useradm/challenge/?mail=anna%40example.se"));
    EXPECT_TRUE(typed.contains(QStringLiteral("value=\"anna@example.se\""))) << "the address is kept in the form";
    EXPECT_TRUE(typed.contains(QStringLiteral("type=\"password\"")));
    EXPECT_TRUE(typed.contains(QStringLiteral("method=\"post\"")));
    EXPECT_FALSE(typed.contains(QStringLiteral("Anna Secret")));
    EXPECT_FALSE(typed.contains(QStringLiteral(">447 <"))) << "nor the best score";

    const QString wrong = text(challengeOf(portal, "anna@example.se", "gissning"));
    const QString stranger = text(challengeOf(portal, "nobody@example.se", "gissning"));
    EXPECT_FALSE(wrong.contains(QStringLiteral("Anna Secret")));
    EXPECT_TRUE(wrong.contains(QStringLiteral("Fel e-postadress eller lösenord")));
    EXPECT_EQ(QString(wrong).replace(QStringLiteral("anna@"), QStringLiteral("nobody@")), stranger)
        << "a member's address and a stranger's get the same page";
}

TEST(Pages, HealthIsWhetherTheStoreAnswers)
{
    PortalHarness portal;
    const HttpResponse fine = get(portal.port(), "/healthz");
    EXPECT_EQ(fine.status, 200);
    EXPECT_EQ(fine.body, "ok\n");
    portal.store().database().close();
    EXPECT_EQ(get(portal.port(), "/healthz").status, 503);
}

// Addresses and names all differ, m0 to m9 and then m10, so nothing but the pace can refuse the
// eleventh form. The clock is not moved in between. The answer must also say when to try again.
TEST(Pages, RegistrationsArePacedPerAddress)
{
    PortalHarness portal;
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(
            registerMember(portal, "m" + QByteArray::number(i) + "@example.se", "M" + QByteArray::number(i), "hemligt1")
                .status,
            200);
    const HttpResponse paced = registerMember(portal, "m10@example.se", "M10", "hemligt1");
    EXPECT_EQ(paced.status, 429);
    EXPECT_FALSE(paced.header("Retry-After").isEmpty());
}

} // namespace
} // namespace vk::portal

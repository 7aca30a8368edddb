// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score tables' marks of scores the portal proved by replay, and
// the view of those alone, on the home page and the sponsor's page.

#include "portal/tests/support/PortalHarness.h"

#include <gtest/gtest.h>

namespace vk::portal {
namespace {

using namespace testing;

// Sends scores to a running portal, gives some of their runs a verdict directly in the store, then
// searches the served HTML for marks, links and names. The fixture's constructor sets up four
// members before each of its tests, and between and rowOf cut a page down to one table or row so
// that a match elsewhere cannot satisfy a check. The last test uses a harness of its own with a
// single unproven score.
QString text(const HttpResponse& response) { return QString::fromUtf8(response.body); }

// Raw markup, so counting this string counts the marks.
const QString mark = QStringLiteral("class=\"verified\"");

// The part of a page from one marker up to the next (or the end).
QString between(const QString& page, const QString& from, const QString& to = {})
{
    const qsizetype start = page.indexOf(from);
    EXPECT_GE(start, 0) << from.toStdString();
    // The end is looked for from the start marker on, so an earlier </table>, say, is passed over.
    // An end marker that is not found gives the rest of the page.
    const qsizetype end = to.isEmpty() ? page.size() : page.indexOf(to, start);
    return page.mid(start, end < 0 ? page.size() - start : end - start);
}

// The table row that names the member, from its <tr> to its </tr>.
QString rowOf(const QString& table, const QString& name)
{
    // The name must be the whole text between two tags, spelled as the page escapes it. A %1
    // within the name is harmless, since arg does not look for places in the text it has just put
    // in.
    const qsizetype at = table.indexOf(QStringLiteral(">%1<").arg(name));
    if (at < 0)
        return {};
    // Searches back from the name for the nearest row start, then forward for the row's end.
    const qsizetype start = table.lastIndexOf(QStringLiteral("<tr"), at);
    return table.mid(start, table.indexOf(QStringLiteral("</tr>"), at) - start);
}

// Members with scores in every state a run can leave: proven, disproven,
// never uploaded, and a best score whose proof is an older, lower one.
class VerifiedTable : public ::testing::Test {
protected:
    // Each judged call needs the registered call for the same member and score before it. Anna
    // ends with a proven 300 and an unproven 600, Bertil with a disproven 500, Cilla with a 400
    // that has no run, and Dora with a proven 200. Dora's name carries tags and a %1 to show that
    // neither markup nor a placeholder in a name takes effect on the page.
    VerifiedTable()
    {
        anna = registered("anna@example.se", "Anna", 300);
        annaRun = judged(anna, 300, true);
        registered("anna@example.se", "Anna", 600); // her best, unproven
        const auto bertil = registered("bertil@example.se", "Bertil", 500);
        judged(bertil, 500, false);
        registered("cilla@example.se", "Cilla", 400);
        const auto dora = registered("dora@example.se", "<b>Dora</b> %1", 200);
        doraRun = judged(dora, 200, true);
    }

    std::int64_t registered(const char* email, const char* name, std::int32_t score)
    {
        const QString mail = QString::fromLatin1(email);
        // A second score for the same address reuses the member, which is how Anna gets two
        // registrations under one id.
        auto member = portal.store().memberByEmail(mail);
        const std::int64_t id = member ? member->id : portal.addMember(mail, QString::fromUtf8(name), "hemligt1");
        EXPECT_TRUE(post(portal.port(), "/r0003.asp", gameBody(email, "hemligt1", score)).body.startsWith("0\n"));
        // Moves the portal's clock on, so that the next registration is made at a later time than
        // this one.
        portal.clock() += 1000;
        return id;
    }

    // The run of the member's registration of the score, judged as given.
    std::int64_t judged(std::int64_t member, std::int32_t score, bool verified)
    {
        Store& store = portal.store();
        RunRecord run;
        // The lookup has to find a registration, and its result is dereferenced at once, so the
        // score must already have been posted.
        run.scoreId = *store.registrationOf(member, score, 61000);
        run.memberId = member;
        run.demoGzip = "gz";
        run.demoHash = QStringLiteral("0");
        run.seed = 7;
        // The run passes through the store in order: added, claimed, finished. The verdict comes
        // from the caller and nothing is replayed here, so the demo can be two arbitrary bytes.
        std::int64_t id = 0;
        EXPECT_EQ(store.addRun(run, &id), Store::RunAdded::added);
        EXPECT_TRUE(store.claimRun(id, portal.clock()));
        EXPECT_TRUE(
            store.finishRun(id, verified, verified ? QString() : QStringLiteral("scored less"), 1, portal.clock()));
        return id;
    }

    static QString demoLink(std::int64_t run) { return QStringLiteral("href=\"/api/v1/runs/%1/demo\"").arg(run); }

    PortalHarness portal;
    std::int64_t anna = 0;
    std::int64_t annaRun = 0;
    std::int64_t doraRun = 0;
};

// Dora's name as the page must show it: the brackets escaped, the %1 untouched.
const QString escapedDora = QStringLiteral("&lt;b&gt;Dora&lt;/b&gt; %1");

TEST_F(VerifiedTable, MarksOnlyTheProvenRowsAndLinksTheirRecordings)
{
    const QString home = text(get(portal.port(), "/"));
    // The best table ends where the newest one begins, so the marks of the two are counted apart.
    const QString best = between(home, QStringLiteral("id=\"best\""), QStringLiteral("id=\"newest\""));
    const QString newest = between(home, QStringLiteral("id=\"newest\""));
    struct Row {
        QString name;
        bool marked;
    };
    // Anna's best (600) is unproven: the proof of her 300 does not carry over.
    for (const Row& row : {Row{QStringLiteral("Anna"), false}, Row{QStringLiteral("Bertil"), false},
                           Row{QStringLiteral("Cilla"), false}, Row{escapedDora, true}}) {
        const QString line = rowOf(best, row.name);
        // rowOf gives an empty string for a missing name, and that would pass as an unmarked row;
        // hence this check first.
        ASSERT_FALSE(line.isEmpty()) << row.name.toStdString();
        EXPECT_EQ(line.contains(mark), row.marked) << row.name.toStdString();
    }
    EXPECT_TRUE(rowOf(best, escapedDora).contains(demoLink(doraRun)));
    // Only Dora's best score is itself proven. Anna's proven 300 is hidden behind her 600 here,
    // but has its own marked row among the newest.
    EXPECT_EQ(best.count(mark), 1);
    EXPECT_FALSE(home.contains(QStringLiteral("<b>Dora"))) << "a name stays text beside its mark";

    // Among the newest, each registration as it was judged.
    EXPECT_EQ(newest.count(mark), 2);
    EXPECT_TRUE(newest.contains(demoLink(annaRun)));
    EXPECT_TRUE(newest.contains(demoLink(doraRun)));

    // The mark says what it is to those who cannot see it.
    EXPECT_TRUE(home.contains(QStringLiteral("<span class=\"vh\">verifierad")));
    EXPECT_TRUE(home.contains(QStringLiteral("href=\"/?verifierade=1\"")));
}

TEST_F(VerifiedTable, TheVerifiedViewShowsEachMembersBestProvenScoreAlone)
{
    for (const char* path : {"/?verifierade=1", "/447447/?verifierade=1"}) {
        SCOPED_TRACE(path);
        const HttpResponse response = get(portal.port(), path);
        ASSERT_EQ(response.status, 200);
        const QString page = text(response);
        const QString best = between(page, QStringLiteral("id=\"best\""), QStringLiteral("</table>"));
        // Anna's 300 ranks above Dora's 200, so her name must come first.
        EXPECT_LT(best.indexOf(QStringLiteral(">Anna<")), best.indexOf(escapedDora));
        EXPECT_TRUE(rowOf(best, QStringLiteral("Anna")).contains(QStringLiteral(">300<")));
        EXPECT_TRUE(rowOf(best, QStringLiteral("Anna")).contains(demoLink(annaRun)));
        // Counts the rows by their rank cells.
        EXPECT_EQ(best.count(QStringLiteral("<td class=\"rank\">")), 2) << "the two proven members alone";
        // Looked for in the whole page, so the filter must hold outside the best table too. The
        // 600 is Anna's unproven score and the 500 Bertil's disproven one.
        for (const char* hidden : {">Bertil<", ">Cilla<", ">600<", ">500<"})
            EXPECT_FALSE(page.contains(QLatin1String(hidden))) << hidden;
        EXPECT_FALSE(page.contains(QStringLiteral("<b>Dora")));
        EXPECT_TRUE(page.contains(QStringLiteral("Visa alla poäng")));
    }
}

TEST_F(VerifiedTable, TheTablesSayWhatAProofIsAndIsNot)
{
    // Both pages, each with and without the filter, must carry the explanation in Swedish and in
    // English.
    for (const char* path : {"/", "/?verifierade=1", "/447447/", "/447447/?verifierade=1"}) {
        SCOPED_TRACE(path);
        const QString page = text(get(portal.port(), path));
        EXPECT_TRUE(page.contains(QStringLiteral("spelets egen inspelning")));
        EXPECT_TRUE(page.contains(QStringLiteral("not that a human played it")));
        EXPECT_TRUE(page.contains(QStringLiteral("a reading of the clock")));
    }
    const QString sponsor = text(get(portal.port(), "/447447/"));
    EXPECT_TRUE(rowOf(sponsor, escapedDora).contains(demoLink(doraRun)));
    EXPECT_FALSE(rowOf(sponsor, QStringLiteral("Bertil")).contains(mark));
    EXPECT_TRUE(sponsor.contains(QStringLiteral("href=\"/447447/?verifierade=1\"")));
}

TEST(VerifiedTableEmpty, AViewWithoutProvenScoresSaysSo)
{
    PortalHarness portal;
    portal.addMember(QStringLiteral("anna@example.se"), QStringLiteral("Anna"), "hemligt1");
    ASSERT_TRUE(post(portal.port(), "/r0003.asp", gameBody("anna@example.se", "hemligt1", 90)).body.startsWith("0\n"));
    const QString page = text(get(portal.port(), "/?verifierade=1"));
    EXPECT_TRUE(page.contains(QStringLiteral("Inga verifierade poäng ännu.")));
    EXPECT_TRUE(page.contains(QStringLiteral("Inga verifierade registreringar ännu.")));
    EXPECT_FALSE(page.contains(QStringLiteral(">Anna<")));
    // The plain home page still lists Anna, which shows that the filter hid her and not that the
    // score was lost.
    EXPECT_TRUE(text(get(portal.port(), "/")).contains(QStringLiteral(">Anna<")));
}

} // namespace
} // namespace vk::portal

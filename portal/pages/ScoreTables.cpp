// SPDX-License-Identifier: GPL-3.0-or-later
#include "portal/pages/ScoreTables.h"

#include "portal/pages/Html.h"

namespace vk::portal {

namespace {

// The texts go in as HTML, unescaped, so pass only fixed labels. Without a class the whole
// attribute is left out.
QString headerCell(const QString& swedish, const QString& english, const QString& cssClass = {})
{
    return QStringLiteral("<th%1 scope=\"col\">%2</th>")
        .arg(cssClass.isEmpty() ? QString() : QStringLiteral(" class=\"%1\"").arg(cssClass),
             labelPair(swedish, english));
}

// The mark of a proven score: a sign for the eye, words for a screen
// reader, and the way to the recording that proves it.
QString verifiedCell(std::int64_t run)
{
    // Zero or less means that the score has no proven run. The empty cell is still needed, or the
    // cells after it would slide one column to the left.
    if (run <= 0)
        return QStringLiteral("<td class=\"proof\"></td>");
    // The tick is hidden from screen readers, and the "vh" text that replaces it for them is
    // hidden from the eye. The run's number is the only value filled in.
    return QStringLiteral("<td class=\"proof\"><a class=\"verified\" href=\"/api/v1/runs/%1/demo\" "
                          "title=\"Verifierad: hämta inspelningen / Verified: download the recording\">"
                          "<span aria-hidden=\"true\">✓</span>"
                          "<span class=\"vh\">verifierad, hämta inspelningen / verified, download the recording</span>"
                          "</a></td>")
        .arg(run);
}

// Carries the same "proof" class as verifiedCell(), which keeps the column narrow from top to
// bottom.
QString proofHeader()
{
    return QStringLiteral("<th class=\"proof\" scope=\"col\"><span aria-hidden=\"true\">✓</span>"
                          "<span class=\"vh\">verifierad / verified</span></th>");
}

} // namespace

// Only the exact value "1" turns the view on. A missing item reads as an empty string and so shows
// all scores, as does "true" or "0".
bool wantsVerifiedOnly(const QUrlQuery& query)
{
    return query.queryItemValue(QLatin1String(verifiedViewItem)) == QLatin1String("1");
}

// Shows the rows in the order given and does not sort them, so the caller must pass the best score
// first. An empty list gives the header with no rows below it.
QString bestScoresTable(const QList<TableRow>& rows)
{
    QString html = QStringLiteral("<div class=\"table-wrap\"><table class=\"scores\" id=\"best\">\n<thead><tr>") +
        headerCell(QStringLiteral("Plats"), QStringLiteral("Rank"), QStringLiteral("rank")) +
        headerCell(QStringLiteral("Namn"), QStringLiteral("Name")) +
        headerCell(QStringLiteral("Poäng"), QStringLiteral("Score"), QStringLiteral("num")) + proofHeader() +
        headerCell(QStringLiteral("Speltid"), QStringLiteral("Game time"), QStringLiteral("num")) +
        headerCell(QStringLiteral("Datum"), QStringLiteral("Date"), QStringLiteral("hide-narrow")) +
        QStringLiteral("</tr></thead>\n<tbody>\n");
    // Counts positions, not scores: two rows with equal scores get ranks 1 and 2, and only the
    // first has the "top1" class.
    int rank = 0;
    for (const TableRow& row : rows) {
        ++rank;
        // One arg() call for all: a name holding "%4" must stay as typed.
        html += QStringLiteral("<tr%1><td class=\"rank\">%2</td><td class=\"name\">%3</td><td class=\"num\">%4</td>"
                               "%5<td class=\"num\">%6</td><td class=\"hide-narrow\">%7</td></tr>\n")
                    .arg(rank == 1 ? QStringLiteral(" class=\"top1\"") : QString(), QString::number(rank),
                         escapeHtml(row.displayName), QString::number(row.score), verifiedCell(row.verifiedRun),
                         formatGameTime(row.gameTime), formatDateTime(row.registeredAt));
    }
    return html + QStringLiteral("</tbody></table></div>\n");
}

// Like the best scores, this table trusts the order of the list. It has five columns, with the
// time first and no rank; a change to the header cells needs the same change in the row below.
QString newestScoresTable(const QList<TableRow>& rows)
{
    QString html = QStringLiteral("<div class=\"table-wrap\"><table class=\"scores\" id=\"newest\">\n<thead><tr>") +
        headerCell(QStringLiteral("När"), QStringLiteral("When")) +
        headerCell(QStringLiteral("Namn"), QStringLiteral("Name")) +
        headerCell(QStringLiteral("Poäng"), QStringLiteral("Score"), QStringLiteral("num")) + proofHeader() +
        headerCell(QStringLiteral("Speltid"), QStringLiteral("Game time"), QStringLiteral("num")) +
        QStringLiteral("</tr></thead>\n<tbody>\n");
    // The name is the only value that a member typed, and so the only one escaped. %4 stands
    // without a td around it because verifiedCell() brings its own. As above, one arg() call keeps
    // a "%" in a name as typed.
    for (const TableRow& row : rows)
        html += QStringLiteral("<tr><td>%1</td><td class=\"name\">%2</td><td class=\"num\">%3</td>%4"
                               "<td class=\"num\">%5</td></tr>\n")
                    .arg(formatDateTime(row.registeredAt), escapeHtml(row.displayName), QString::number(row.score),
                         verifiedCell(row.verifiedRun), formatGameTime(row.gameTime));
    return html + QStringLiteral("</tbody></table></div>\n");
}

// Fixed text with markup in it, so it goes to bilingual() as it is; nothing from a member may be
// added without escapeHtml().
QString verifiedExplanation()
{
    return QStringLiteral("<div class=\"proof-note\">\n") +
        bilingual(QStringLiteral(
                      "<span aria-hidden=\"true\">✓</span> En verifierad poäng har portalen själv spelat upp igen "
                      "från spelets egen inspelning av omgången. Det visar att omgången följde spelets regler, inte "
                      "att en människa spelade den. Slumpens startvärde (en avläsning av klockan) valde spelet "
                      "själv."),
                  QStringLiteral(
                      "<span aria-hidden=\"true\">✓</span> A verified score was replayed by the portal itself from "
                      "the game's own recording of the run. That proves a legal run, not that a human played it. "
                      "The game chose the random seed (a reading of the clock) itself.")) +
        QStringLiteral("</div>\n");
}

// The link leads to the view that is not shown now, so verifiedOnly is the current state and not
// the wanted one.
QString verifiedViewSwitch(const QString& path, bool verifiedOnly)
{
    // The item is added with "?", so the path must not have a query of its own. The value "1" is
    // the one that wantsVerifiedOnly() looks for; change the two together.
    const QString href = verifiedOnly ? path : path + QStringLiteral("?%1=1").arg(QLatin1String(verifiedViewItem));
    return QStringLiteral("<p class=\"view-switch\"><a href=\"%1\">%2</a></p>\n")
        .arg(escapeHtml(href),
             verifiedOnly ? labelPair(QStringLiteral("Visa alla poäng"), QStringLiteral("Show all scores"))
                          : labelPair(QStringLiteral("Visa bara verifierade"), QStringLiteral("Show verified only")));
}

} // namespace vk::portal

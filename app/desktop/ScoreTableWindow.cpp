// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/ScoreTableWindow.h"

#include "app/desktop/PortalTablePane.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace vk {

namespace {

// Shows the local score table's dialogs, each of which holds its caller until the player closes
// it. scoreTableRows turns the records into text, and showTable lays that text in a grid on the
// first tab, with the portal's pane on a second when a link was given. A run picked in the pane is
// not played at once: its script is kept, the window closes, and showTable then passes the script
// on.
const char* const headings[] = {"Plats/Place", "Poäng/Score", "Nivå/Level", "Figur/Helper",
                                "Tid/Time",    "Datum/Date",  "Namn/Name"};

// Character 0 is the strong, slow helper; 1 the quick, weak one.
const char* helperName(std::int32_t character) { return character == 0 ? "Stark/Strong" : "Snabb/Quick"; }

// Part seconds are dropped and minutes do not roll over into hours: 125999 ms is 125 s, shown as
// 2:05, and an hour is 60:00.
std::string minutesAndSeconds(std::uint32_t milliseconds)
{
    const std::uint32_t seconds = milliseconds / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
    return text;
}

} // namespace

std::vector<std::vector<std::string>> scoreTableRows(const ScoreTable& table)
{
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < table.games().size(); ++i) {
        // A date of fewer than 16 characters is shown as it is stored, since substr throws when
        // its start lies beyond the end.
        const GameRecord& g = table.games()[i];
        // 2026-12-21T01:35:00Z shown as 2026-12-21 01:35.
        const std::string date = g.date.size() >= 16 ? g.date.substr(0, 10) + " " + g.date.substr(11, 5) : g.date;
        rows.push_back({std::to_string(i + 1), std::to_string(g.score), std::to_string(g.level),
                        helperName(g.character), minutesAndSeconds(g.playTime), date, g.name});
    }
    return rows;
}

std::optional<std::string> ScoreTableWindow::askName(const std::string& suggested, std::size_t place,
                                                     std::int32_t score)
{
    // The place counts from 0, so 1 is added for the player. Each marker stands twice in the text,
    // and one arg call fills both the Swedish and the English half.
    QInputDialog dialog(owner);
    dialog.setWindowTitle(QString::fromUtf8(caption));
    dialog.setLabelText(QString::fromUtf8("%1 poäng: plats %2 på topplistan. Ditt namn?\n"
                                          "%1 points: place %2 among the best games. Your name?")
                            .arg(score)
                            .arg(place + 1));
    dialog.setTextValue(QString::fromStdString(suggested));
    dialog.setInputMode(QInputDialog::TextInput);
    // Cancelling gives nothing, while accepting an emptied field gives an empty string; the caller
    // can tell the two apart.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue().toStdString();
}

void ScoreTableWindow::showTable(const ScoreTable& table, std::optional<std::size_t> highlight)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(QString::fromUtf8(caption));
    auto* outer = new QVBoxLayout(&dialog);
    auto* tabs = new QTabWidget(&dialog);
    tabs->setObjectName(QStringLiteral("tables"));
    auto* local = new QWidget(tabs);
    auto* layout = new QVBoxLayout(local);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs->addTab(local, QString::fromUtf8("&Här/This computer"));
    outer->addWidget(tabs);
    // Set by the pane's callback while the dialog runs, and still empty if the window is closed
    // without a run being picked.
    std::optional<demo::InputScript> watched;
    if (portal) {
        auto* pane = new PortalTablePane(
            portal->server, portal->options,
            [&dialog, &watched](demo::InputScript script) {
                watched = std::move(script);
                dialog.accept();
            },
            tabs);
        tabs->addTab(pane, QString::fromUtf8("&Portalen/The portal"));
        // Asked for only when the tab is looked at, and once a showing.
        QObject::connect(tabs, &QTabWidget::currentChanged, pane, [tabs, pane, fetched = false](int) mutable {
            // The flag lives in the handler itself, so it lasts as long as this window: coming
            // back to the tab does not fetch again, but the next showing does. The pane's own
            // checkbox can still ask for a new table.
            if (tabs->currentWidget() == pane && !fetched) {
                fetched = true;
                pane->refresh();
            }
        });
    }
    const auto rows = scoreTableRows(table);
    // With no games the label stands above a grid that has only its headings.
    if (rows.empty())
        layout->addWidget(new QLabel(QString::fromUtf8("Inga spel ännu./No games yet."), local));
    auto* grid = new QTableWidget(static_cast<int>(rows.size()), 7, local);
    grid->setObjectName(QStringLiteral("bestGames"));
    for (int c = 0; c < 7; ++c)
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(headings[c])));
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < 7; ++c) {
            auto* item = new QTableWidgetItem(
                QString::fromStdString(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
            // Place, score and level are numbers, set to the right so that their digits line up.
            if (c < 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    // The columns must have their widths before these are added up for the minimum size below.
    grid->resizeColumnsToContents();
    grid->horizontalHeader()->setStretchLastSection(true);
    // The highlight counts from 0, and one beyond the last row selects nothing.
    if (highlight && static_cast<int>(*highlight) < grid->rowCount())
        grid->selectRow(static_cast<int>(*highlight));
    else
        grid->clearSelection();
    // The whole table without scrolling: ten rows at most, and the names
    // given room of their own.
    constexpr int nameRoom = 160;
    // Without scroll bars the minimum size has to hold every row and column, which is why it is
    // measured from the grid below.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    int width = 2 * grid->frameWidth() + nameRoom;
    // The last column is left out of the sum: it stretches, and nameRoom is its share.
    for (int c = 0; c + 1 < grid->columnCount(); ++c)
        width += grid->columnWidth(c);
    int height = 2 * grid->frameWidth() + grid->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < grid->rowCount(); ++r)
        height += grid->rowHeight(r);
    grid->setMinimumSize(width, height);
    layout->addWidget(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    outer->addWidget(buttons);
    // The result is not looked at, since Ok and a picked run both accept the dialog; only the kept
    // script tells them apart.
    dialog.exec();
    // The run is played once the window is gone: the game ticks again only
    // after it.
    if (watched && portal && portal->watch)
        portal->watch(std::move(*watched));
}

void ScoreTableWindow::tell(const std::string& message)
{
    QMessageBox::information(owner, QString::fromUtf8(caption), QString::fromStdString(message));
}

} // namespace vk

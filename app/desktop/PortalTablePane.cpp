// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/PortalTablePane.h"

#include "app/desktop/WatchedDemo.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vk {

namespace {

// Fills the portal tab and hands a chosen run's recording on to be played. Two chains of calls
// share one fetcher and one status label: refresh asks for the table, tableArrived parses it and
// showRows rebuilds the grid; a row's button calls watchRun, and demoArrived makes a script of the
// reply for the watch callback. Each chain first puts a waiting message in the label, and its
// reply replaces or clears that. When a step fails the label says why and the grid keeps the rows
// it had.
const char* const headings[] = {"Plats/Place", "Poäng/Score", "Tid/Time", "Namn/Name", "Verifierad/Verified", ""};
constexpr int columns = 6;
// The last column holds the buttons and has an empty heading; the five before it hold text.
constexpr int watchColumn = 5;

const char* const fetchingTable = "Hämtar portalens topplista.../Fetching the portal's best games...";
const char* const fetchingDemo = "Hämtar inspelningen.../Fetching the recording...";
const char* const noGames = "Inga spel på portalen ännu./No games on the portal yet.";
// The same caution as the portal's own pages: a replay proves a legal run,
// and the game chose its seed itself.
const char* const verifiedNote =
    "\u2713: portalen har spelat upp spelets inspelning igen och fått samma poäng. Det visar att omgången "
    "följde reglerna, inte att en människa spelade den, och slumpens startvärde valde spelet själv./"
    "\u2713: the portal replayed the game's recording to the same score. That proves a legal run, not that a "
    "human played it, and the game chose its own random seed.";

QString text(const std::string& s) { return QString::fromStdString(s); }

} // namespace

std::string PortalTablePane::tableAddress(const ServerAddress& server, bool verifiedOnly)
{
    // The pairs are limit=10, and after it verified=1 when only verified games are wanted.
    QueryItems query{{"limit", std::to_string(shownRows)}};
    if (verifiedOnly)
        query.emplace_back("verified", "1");
    return portalAddress(server, "/api/v1/top", query);
}

std::string PortalTablePane::demoAddress(const ServerAddress& server, std::int64_t run)
{
    // Run 42 gives the path /api/v1/runs/42/demo.
    return portalAddress(server, "/api/v1/runs/" + std::to_string(run) + "/demo");
}

// Builds the widgets but fetches nothing: whoever makes the pane must call refresh for the first
// table.
PortalTablePane::PortalTablePane(const ServerAddress& address, PortalFetch::Options options, Watch watcher,
                                 QWidget* parent)
    : QWidget(parent), server(address), watch(std::move(watcher)), fetch(options, this),
      verifiedOnly(new QCheckBox(QString::fromUtf8("Endast &verifierade/&Verified only"), this)),
      status(new QLabel(this)), grid(new QTableWidget(0, columns, this))
{
    auto* layout = new QVBoxLayout(this);
    verifiedOnly->setObjectName(QStringLiteral("verifiedOnly"));
    layout->addWidget(verifiedOnly);
    // What the server says is shown as it stands, never as markup.
    status->setTextFormat(Qt::PlainText);
    status->setWordWrap(true);
    status->setObjectName(QStringLiteral("portalStatus"));
    layout->addWidget(status);
    grid->setObjectName(QStringLiteral("portalGames"));
    for (int c = 0; c < columns; ++c)
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(headings[c])));
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 3 is the name: it takes the width that the others leave.
    grid->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    // Room for the heading and ten rows of 30 pixels each, so 300 pixels below the heading.
    grid->setMinimumSize(480, grid->horizontalHeader()->sizeHint().height() + shownRows * 30);
    layout->addWidget(grid);
    auto* note = new QLabel(QString::fromUtf8(verifiedNote), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    // The server does the choosing, so a tick or an untick asks for a new table instead of hiding
    // rows already shown.
    connect(verifiedOnly, &QCheckBox::toggled, this, [this] { refresh(); });
}

void PortalTablePane::refresh()
{
    say(fetchingTable);
    fetch.get(
        QUrl(text(tableAddress(server, verifiedOnly->isChecked()))), maxPortalTableBytes,
        [this](std::optional<QByteArray> body, const std::string& error) { tableArrived(std::move(body), error); });
}

void PortalTablePane::tableArrived(std::optional<QByteArray> body, const std::string& error)
{
    // No body means that the fetch gave nothing, and the error is then the text for the player.
    if (!body) {
        say(error);
        return;
    }
    std::string why;
    const auto rows = parsePortalTable(*body, why);
    if (!rows) {
        say(std::string(fetchMessage::nonsense) + " (" + why + ")");
        return;
    }
    // Reached only with a table parsed whole, so a refused reply leaves the old rows standing.
    showRows(*rows);
    // An empty table is a good reply: the grid is emptied and the label says so. With rows, the
    // empty message hides the label.
    say(rows->empty() ? noGames : "");
}

void PortalTablePane::showRows(const std::vector<PortalRow>& rows)
{
    // The texts come from here and the run numbers from the rows themselves, both by the same
    // index, so the two lists must keep one order and one length.
    const auto shown = portalTableRows(rows);
    // The grid is used again from fetch to fetch, so the old cells go before the new row count is
    // set.
    grid->clearContents();
    grid->setRowCount(static_cast<int>(shown.size()));
    // The topmost row with a run gives this button. It stays null when no row has one, and the
    // focus is then left where it is, as it is when the reply comes while the pane is hidden.
    QPushButton* firstWatch = nullptr;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const auto& cells = shown[static_cast<std::size_t>(r)];
        for (int c = 0; c < watchColumn; ++c) {
            auto* item = new QTableWidgetItem(text(cells[static_cast<std::size_t>(c)]));
            if (c < 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 4)
                item->setTextAlignment(Qt::AlignCenter);
            grid->setItem(r, c, item);
        }
        const auto run = rows[static_cast<std::size_t>(r)].run;
        // An unverified score has no recording to ask for, so its last cell stays without a
        // button.
        if (!run)
            continue;
        auto* button = new QPushButton(QStringLiteral("Titta/Watch"), grid);
        button->setObjectName(QStringLiteral("watch"));
        // The run's number is copied into the handler, since the rows belong to the call that
        // parsed them and the button outlives that call.
        connect(button, &QPushButton::clicked, this, [this, id = *run] { watchRun(id); });
        grid->setCellWidget(r, watchColumn, button);
        if (firstWatch == nullptr)
            firstWatch = button;
    }
    // The best verified game is one key away.
    if (firstWatch != nullptr && isVisible())
        firstWatch->setFocus();
}

void PortalTablePane::watchRun(std::int64_t run)
{
    say(fetchingDemo);
    fetch.get(
        QUrl(text(demoAddress(server, run))), maxDemoDownloadBytes,
        [this](std::optional<QByteArray> body, const std::string& error) { demoArrived(std::move(body), error); });
}

void PortalTablePane::demoArrived(std::optional<QByteArray> body, const std::string& error)
{
    if (!body) {
        say(error);
        return;
    }
    std::string why;
    auto script = readWatchedDemo(*body, why);
    if (!script) {
        say(why);
        return;
    }
    // The label is cleared before the script is handed on, because the receiver may close the
    // window around this pane.
    say("");
    // Calling an empty std::function would throw, so a pane without a receiver just stops here.
    if (watch)
        watch(std::move(*script));
}

void PortalTablePane::say(const std::string& message)
{
    status->setText(text(message));
    // Hidden when empty, so that the label takes no room above the grid.
    status->setVisible(!message.empty());
}

} // namespace vk

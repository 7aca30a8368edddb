// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The best-games window's tab of the portal's table: fetched from the
// registration's server while the window stays open and answering, each
// row marked when the portal proved its score by replaying the run, and a
// verified run's recording fetched and handed on to be watched.

#include "core/demo/InputScript.h"

#include "app/desktop/PortalFetch.h"
#include "app/desktop/PortalTable.h"
#include "app/shell/WebPages.h"

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QTableWidget;

namespace vk {

class PortalTablePane final : public QWidget {
public:
    static constexpr int shownRows = 10;
    using Watch = std::function<void(demo::InputScript)>;

    PortalTablePane(const ServerAddress& server, PortalFetch::Options options, Watch watch, QWidget* parent);

    // Fetches the table afresh; the rows shown stay until it comes.
    void refresh();

    // The addresses it asks.
    static std::string tableAddress(const ServerAddress& server, bool verifiedOnly);
    static std::string demoAddress(const ServerAddress& server, std::int64_t run);

private:
    void tableArrived(std::optional<QByteArray> body, const std::string& error);
    void showRows(const std::vector<PortalRow>& rows);
    void watchRun(std::int64_t run);
    void demoArrived(std::optional<QByteArray> body, const std::string& error);
    void say(const std::string& text);

    ServerAddress server;
    Watch watch;
    PortalFetch fetch;
    QCheckBox* verifiedOnly;
    QLabel* status;
    QTableWidget* grid;
};

} // namespace vk

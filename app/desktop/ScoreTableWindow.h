// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score table's dialogs on screen: the name after a game that entered,
// the table itself, and the table's messages. The table's window has a
// second tab with the portal's table, from which a verified run is watched.

#include "core/demo/InputScript.h"

#include "app/desktop/LocalScores.h"
#include "app/desktop/PortalFetch.h"
#include "app/shell/WebPages.h"

#include <functional>

class QWidget;

namespace vk {

class ScoreTableWindow final : public ScoreTableDialogs {
public:
    static constexpr const char* caption = "Topplista/Best games";

    // Where the portal's tab fetches, and who plays a run to watch once
    // the window has closed.
    struct PortalLink {
        ServerAddress server;
        PortalFetch::Options options;
        std::function<void(demo::InputScript)> watch;
    };

    explicit ScoreTableWindow(QWidget* parent) : owner(parent) {}
    ScoreTableWindow(QWidget* parent, PortalLink link) : owner(parent), portal(std::move(link)) {}

    std::optional<std::string> askName(const std::string& suggested, std::size_t place, std::int32_t score) override;
    void showTable(const ScoreTable& table, std::optional<std::size_t> highlight) override;
    void tell(const std::string& message) override;

private:
    QWidget* owner;
    std::optional<PortalLink> portal;
};

// The rows as the table dialog shows them: place, score, level, helper,
// play time (m:ss), date (yyyy-mm-dd hh:mm, UTC) and name.
std::vector<std::vector<std::string>> scoreTableRows(const ScoreTable& table);

} // namespace vk

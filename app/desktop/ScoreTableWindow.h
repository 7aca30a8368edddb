// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The score table's dialogs on screen: the name after a game that entered,
// the table itself, and the table's messages.

#include "app/desktop/LocalScores.h"

class QWidget;

namespace vk {

class ScoreTableWindow final : public ScoreTableDialogs {
public:
    static constexpr const char* caption = "Topplista/Best games";

    explicit ScoreTableWindow(QWidget* parent) : owner(parent) {}

    std::optional<std::string> askName(const std::string& suggested, std::size_t place, std::int32_t score) override;
    void showTable(const ScoreTable& table, std::optional<std::size_t> highlight) override;
    void tell(const std::string& message) override;

private:
    QWidget* owner;
};

// The rows as the table dialog shows them: place, score, level, helper,
// play time (m:ss), date (yyyy-mm-dd hh:mm, UTC) and name.
std::vector<std::vector<std::string>> scoreTableRows(const ScoreTable& table);

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The games played in this run as the portal can replay them: every game
// is recorded, and the one that set the run's best score is at hand when
// its registration is answered.

#include <optional>
#include <string>

namespace vk {

class PlayedGames {
public:
    virtual ~PlayedGames() = default;
    // The game in progress has just set the run's best score.
    virtual void bestScoreSet() = 0;
    // The whole recording of the game that set the best score; nothing,
    // with `why` saying so, when none was kept.
    virtual std::optional<std::string> bestGameRecording(std::string& why) const = 0;
};

} // namespace vk

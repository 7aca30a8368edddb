// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the module's other C functions (the runner's trace, the program's
// texts) share with the page's: the one game, and text handed to the page.

#include <string>

namespace vk::web {

class WebGame;

// The game of the last vk_start or vk_start_replay, or the one watched
// while one is.
WebGame& currentGame();
// Keeps the text until the next call that hands out text.
const char* handOut(std::string text);

} // namespace vk::web

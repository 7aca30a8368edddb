// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line the login dialog shows when a send did not register the score:
// the server's own words when its reply held any, else a sentence of ours
// that says the score was refused and what the player can do.

#include "core/score/Reply.h"

#include <string>
#include <string_view>

namespace vk {

// The reply's free text: what is left of it without the result code at its
// start and the number after its first line feed, each line trimmed, the
// lines joined by line feeds. Empty for a reply of numbers alone.
std::string replyFreeText(std::string_view reply);

std::string refusalNotice(const ReplyOutcome& outcome);

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last paragraph of the rules: the keys the player chose for each of
// the game's actions, named in the rules' language. The rules themselves
// speak of the arrow keys and the space bar; a player who chose others
// reads here which. The browser page says it in the same words.

#include "platform/qt/KeyBindings.h"

#include <string>

namespace vk {

// "Dina tangenter (Visa, Tangenter): Vänster: Pil vänster eller A; ...".
std::string keysParagraph(const KeyBindings& keys, bool swedish);

} // namespace vk

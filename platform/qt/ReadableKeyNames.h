// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys named as a player reads them, in Swedish or English, for the texts
// that speak of keys (the rules' last paragraph, the keys dialog's
// refusals); the browser page names the same keys alike. The settings keep
// Qt's portable names (keyName), which stay the same in every language.

#include <string>

namespace vk {

// "Pil vänster" or "Left arrow", "Mellanslag" or "Space"; a key without a
// name of our own keeps Qt's (letters, digits, function keys).
std::string readableKeyName(int qtKey, bool swedish);

} // namespace vk

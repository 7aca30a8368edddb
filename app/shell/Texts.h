// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules and about texts of the text dialog, by text selector.

#include <string>

namespace vk {

struct DialogText {
    const char* caption;
    const char* text; // paragraphs separated by an empty line
};

inline constexpr int dialogTextCount = 5;

// Selector 0 Swedish game rules, 1 competition rules, 2 about the portal in
// Swedish, 3 the same in English, 4 English game rules. Out-of-range
// selectors give the Swedish game rules.
const DialogText& dialogText(int selector);

} // namespace vk

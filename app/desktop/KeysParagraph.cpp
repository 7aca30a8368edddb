// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/KeysParagraph.h"

#include "platform/qt/ReadableKeyNames.h"

namespace vk {

// Joins the actions with semicolons and the keys of one action with the language's word for "or".
std::string keysParagraph(const KeyBindings& keys, bool swedish)
{
    std::string text = swedish ? "Dina tangenter (Visa, Tangenter): " : "Your keys (View, Keys): ";
    const char* const joiner = swedish ? " eller " : " or ";
    const char* separator = "";
    for (Action action : gameActions) {
        const std::string both = actionText(action);
        const auto slash = both.find('/');
        text += separator;
        // Without a slash both languages get the whole text: npos + 1 wraps to 0.
        text += (swedish ? both.substr(0, slash) : both.substr(slash + 1)) + ": ";
        const char* between = "";
        for (int key : keys.keys(action)) {
            if (key == 0)
                continue;
            // The joiner is set only after a key is written, so a skipped empty place leaves no
            // stray "or".
            text += between + readableKeyName(key, swedish);
            between = joiner;
        }
        separator = "; ";
    }
    return text + ".";
}

} // namespace vk

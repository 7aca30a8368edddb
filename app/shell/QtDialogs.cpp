// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/QtDialogs.h"

#include "platform/qt/MainWindow.h"

#include "app/desktop/AddressDialog.h"
#include "app/desktop/DialogPlacement.h"
#include "app/desktop/KeysDialog.h"
#include "app/desktop/KeysParagraph.h"
#include "app/shell/RegistrationDialogs.h"
#include "app/shell/TextDialog.h"

namespace vk {

namespace {
// Runs each of the program's dialogs as a local object parented to the main window, blocking in
// its event loop until the player closes it. Only the two selectors named here get a paragraph
// built from the current key bindings.
constexpr int swedishRules = 0;
constexpr int englishRules = 4;
} // namespace

void QtDialogs::showText(int selector)
{
    // The game's rules name the keys the player chose.
    const bool rules = selector == swedishRules || selector == englishRules;
    // Selector 0 asks for the paragraph with true, selector 4 with false; any other selector
    // passes an empty string.
    TextDialog dialog(selector, &window,
                      rules ? keysParagraph(window.keys().bindings(), selector == swedishRules) : std::string());
    placeBeside(dialog, window);
    dialog.exec();
}

bool QtDialogs::askToRegister()
{
    RegisterPrompt prompt(&window);
    return prompt.ask();
}

void QtDialogs::showLogin(LoginSession& session)
{
    LoginDialog dialog(session, &window);
    dialog.exec();
}

void QtDialogs::showAddress(const std::string& address)
{
    AddressDialog dialog(address, &window);
    dialog.exec();
}

} // namespace vk

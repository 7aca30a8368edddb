// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/QtDialogs.h"

#include "platform/qt/MainWindow.h"

#include "app/desktop/AddressDialog.h"
#include "app/desktop/DialogPlacement.h"
#include "app/shell/RegistrationDialogs.h"
#include "app/shell/TextDialog.h"

namespace vk {

void QtDialogs::showText(int selector)
{
    TextDialog dialog(selector, &window);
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

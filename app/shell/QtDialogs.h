// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's modal dialogs as Qt shows them, owned by the main window:
// the text dialog beside it, the registration prompt and login, and the
// address that no browser took.

#include "app/shell/MainLoop.h"

namespace vk {

class MainWindow;

class QtDialogs final : public ProgramDialogs {
public:
    explicit QtDialogs(MainWindow& owner) : window(owner) {}
    void showText(int selector) override;
    bool askToRegister() override;
    void showLogin(LoginSession& session) override;
    void showAddress(const std::string& address) override;

private:
    MainWindow& window;
};

} // namespace vk

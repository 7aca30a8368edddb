// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hands web addresses to the desktop's opener (xdg-open), without waiting
// for it: a browser started by it may run for as long as the player reads.
// An opener that cannot be started, or that ends with a failure (no browser
// is set up), is reported back, so that the address can be shown instead.

#include "app/shell/WebPages.h"

#include <deque>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vk {

class DesktopPageOpener final : public PageOpener {
public:
    // The command and its first arguments; the address comes last.
    explicit DesktopPageOpener(std::vector<std::string> command = {"xdg-open"});
    // Openers still running when the program ends go on by themselves.
    ~DesktopPageOpener() override = default;

    void open(const std::string& address) override;
    std::optional<std::string> takeFailedAddress() override;

private:
    struct Running {
        pid_t pid;
        std::string address;
    };
    void collectEnded();

    std::vector<std::string> command;
    std::vector<Running> running;
    std::deque<std::string> failed;
};

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/BrowserLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <utility>

extern char** environ;

namespace vk {

DesktopPageOpener::DesktopPageOpener(std::vector<std::string> opener) : command(std::move(opener)) {}

void DesktopPageOpener::open(const std::string& address)
{
    std::vector<std::string> words = command;
    words.push_back(address);
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The address is one argument of its own: no shell ever reads it.
    if (command.empty() || posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        failed.push_back(address);
        return;
    }
    running.push_back({pid, address});
}

void DesktopPageOpener::collectEnded()
{
    for (auto it = running.begin(); it != running.end();) {
        int status = 0;
        const pid_t done = waitpid(it->pid, &status, WNOHANG);
        if (done == 0) {
            ++it;
            continue;
        }
        // An opener that could not run its command ends with 127 from the
        // spawn's child; every other failure is a status other than 0.
        if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            failed.push_back(it->address);
        it = running.erase(it);
    }
}

std::optional<std::string> DesktopPageOpener::takeFailedAddress()
{
    collectEnded();
    if (failed.empty())
        return std::nullopt;
    std::string address = std::move(failed.front());
    failed.pop_front();
    return address;
}

} // namespace vk

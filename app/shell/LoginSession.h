// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the login dialog needs of the program around it: the registration's
// decisions, where to post, how to measure the machine, and what to do with
// the pages and a registered score.

#include "core/score/FormBody.h"
#include "core/score/ScoreSubmission.h"

#include "platform/qt/FormExchange.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vk {

struct LoginSession {
    ScoreSubmission& submission;
    // The full address of the score post.
    std::string postAddress;
    FormExchange::Options exchange;
    // Runs off the interface thread: the speed count takes seconds.
    std::function<MachineFacts()> measureFacts;
    // The stored play time of earlier runs plus this run's, in milliseconds.
    std::function<std::uint32_t()> lifetimePlayTime;
    std::function<void(const PortalPage&)> openPage;
    // The score was registered: the game's display goes to 0 and the user
    // name is stored as the last login.
    std::function<void()> scoreRegistered;
};

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record that carries one registration from the login dialog to the
// portal and brings the portal's answer back. One lives for the whole run;
// its password stays in memory only.

#include "core/score/FormEncoding.h"

#include <cstdint>
#include <string>

namespace vk {

struct ScoreForm {
    std::string userName;
    std::int32_t gameNumber = portalGameNumber;
    std::string password;
    // Set just before a send and back to 0 right after it.
    std::int32_t score = 0;
    // Milliseconds of the game that made the score, and of play in every run.
    std::int32_t gameTime = 0;
    std::int32_t lifetimePlayTime = 0;
    // The outcome of the last send: the portal's result code, or one of the
    // exchange's own failure codes (score/Reply.h).
    std::int32_t resultCode = 0;
    // The portal's reply text, or what went wrong.
    std::string message;
    // The number on the reply's second line; above 1 it names a newer version.
    std::int32_t replyNumber = 1;
};

} // namespace vk

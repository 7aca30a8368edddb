// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A verified run's recording as the portal hands it out (gzipped, or plain
// text from a server that stores it so), made a demo to play in the
// window. It must name its seed: without it the replay is another game.

#include "core/demo/InputScript.h"

#include <QByteArray>

#include <cstddef>
#include <optional>
#include <string>

namespace vk {

// What the portal may send, and what that may inflate to: the portal
// keeps no larger recording.
inline constexpr std::size_t maxDemoDownloadBytes = 256 * 1024;
inline constexpr std::size_t maxDemoTextBytes = 2 * 1024 * 1024;

// The inflated text, or nothing with `error` saying why.
std::optional<std::string> inflateDemo(const QByteArray& body, std::string& error);

// The demo, or nothing with `error` for the player.
std::optional<demo::InputScript> readWatchedDemo(const QByteArray& body, std::string& error);

} // namespace vk

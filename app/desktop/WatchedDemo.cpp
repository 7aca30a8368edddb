// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/desktop/WatchedDemo.h"

#include "platform/gzip/GzipStream.h"

#include <sstream>

namespace vk {

// Makes a playable script of a fetched body in two steps: inflateDemo gives the text, unpacking it
// only when it looks gzipped and within a size limit, and readWatchedDemo parses that text and
// insists on a seed.
std::optional<std::string> inflateDemo(const QByteArray& body, std::string& error)
{
    if (!looksGzipped(body))
        return std::string(body.constData(), static_cast<std::size_t>(body.size()));
    QByteArray text;
    switch (inflateGzip(body, maxDemoTextBytes, text)) {
    case InflateResult::ok: return std::string(text.constData(), static_cast<std::size_t>(text.size()));
    case InflateResult::tooLarge: error = "inflates to more than a recording may hold"; break;
    case InflateResult::notGzip:
    case InflateResult::corrupt: error = "is not a whole gzip stream"; break;
    }
    return std::nullopt;
}

std::optional<demo::InputScript> readWatchedDemo(const QByteArray& body, std::string& error)
{
    // Takes the reason from whichever step fails. The caller's error is written only at the end,
    // and only when there is no script.
    std::string why;
    const auto text = inflateDemo(body, why);
    std::optional<demo::InputScript> script;
    if (text) {
        std::istringstream in(*text);
        script = demo::InputScript::parse(in, why);
    }
    // A script that parses but names no seed is dropped here, so that it leaves by the same
    // refusal as a broken one.
    if (script && !script->seed()) {
        script.reset();
        why = "it names no seed";
    }
    if (!script)
        error = "Inspelningen går inte att spela/The recording cannot be played (" + why + ")";
    return script;
}

} // namespace vk

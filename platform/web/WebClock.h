// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The page's clock: the page tells it the time before each tick, and a sleep
// moves it on at once, since a page cannot wait. The page runs a tick a
// little before it falls due, so the tick "waits" (its reading moves to the
// due time) and is drawn; a tick run after its due time is late and runs
// undrawn, as on the desktop. Told nothing, it is the headless runner's
// virtual clock that is always ahead.

#include "core/seams/Clock.h"

#include <cstdint>

namespace vk::web {

class WebClock final : public Clock {
public:
    explicit WebClock(std::uint32_t start) : reading(start) {}
    std::uint32_t now() override { return reading; }
    void sleep(std::uint32_t milliseconds) override { reading += milliseconds; }
    // The page's time; a reading never goes back (readings wrap at 2^32).
    void tell(std::uint32_t pageTime)
    {
        if (static_cast<std::int32_t>(pageTime - reading) > 0)
            reading = pageTime;
    }

private:
    std::uint32_t reading;
};

} // namespace vk::web

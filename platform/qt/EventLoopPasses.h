// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The passes of Qt's event loop that the program runs by hand, counted. The
// clock's wait for the next tick runs one every tick; the window's pump
// needs one of its own only when no pass has run since its last, as when the
// game is late and does not wait: a second pass would cost a wake-up's worth
// of work for events that the next wait takes at once anyway.

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdint>

namespace vk {

class EventLoopPasses {
public:
    static void run(QEventLoop::ProcessEventsFlags flags)
    {
        QCoreApplication::processEvents(flags);
        ++counter();
    }
    static std::uint64_t count() { return counter(); }

private:
    static std::uint64_t& counter()
    {
        static std::uint64_t passes = 0;
        return passes;
    }
};

} // namespace vk

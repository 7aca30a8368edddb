// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen of a replay that nobody watches. A drawn tick still runs all
// of its drawing code: animations and blinks count draws, and drawing a
// frame selects it in its image set, where sprites made later start from;
// both reach the rules. Only the pixels are left out: every blit is taken
// and dropped, so the picture stays as it was built.

#include "core/graphics/Screen.h"

namespace vk::demo {

class UnseenScreen final : public Screen {
public:
    UnseenScreen() { recorder = &dropped; }
    UnseenScreen(const UnseenScreen&) = delete;
    UnseenScreen& operator=(const UnseenScreen&) = delete;

private:
    class DropBlits final : public BlitRecorder {
    public:
        void begin() override {}
        void end() override {}
        bool take(const Frame&, std::int32_t, std::int32_t, const void*) override { return true; }
        void forget() override {}
        void markAllChanged() override {}
        // Always "as last time": nothing was drawn, so nothing is to draw
        // again. A drawer told so still leaves selected the frame its blits
        // would have (the board does), as on a screen that keeps a record.
        bool repeatRun(const void*, std::uint64_t) override { return true; }
        void endRun() override {}
    };
    DropBlits dropped;
};

} // namespace vk::demo

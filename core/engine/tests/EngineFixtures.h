// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small pictures and objects for the engine's tests.

#include "core/engine/SceneObject.h"
#include "core/graphics/Frame.h"
#include "core/graphics/ImageSet.h"
#include "core/redraw/RecordedScreen.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace vk::testing {

// A solid frame of one colour: its box is the whole frame, its hot spot the centre.
inline std::unique_ptr<Frame> solidFrame(std::int32_t width, std::int32_t height, std::uint8_t colour)
{
    auto frame = std::make_unique<Frame>();
    frame->resize(width, height);
    std::memset(frame->pixels, colour, static_cast<std::size_t>(frame->pixelCount));
    frame->hasTransparent = false;
    frame->computeBox();
    return frame;
}

// A set of `count` solid frames; frame k has colour firstColour + k.
inline std::unique_ptr<ImageSet> solidSet(std::int32_t count, std::int32_t width, std::int32_t height,
                                          std::uint8_t firstColour = 1)
{
    auto set = std::make_unique<ImageSet>();
    for (std::int32_t k = 0; k < count; ++k) {
        set->add(solidFrame(width, height, static_cast<std::uint8_t>(firstColour + k)));
    }
    set->select(0);
    return set;
}

// A Screen cleared to 0, for objects to draw into.
class ScreenTarget {
public:
    ScreenTarget() { std::memset(screen.pixels, 0, static_cast<std::size_t>(screen.pixelCount)); }
    ScreenTarget(const ScreenTarget&) = delete;
    ScreenTarget& operator=(const ScreenTarget&) = delete;

    std::uint8_t at(std::int32_t px, std::int32_t py) const { return screen.pixels[py * screen.width + px]; }

    RecordedScreen screen;
};

// Counts its own destruction, to prove that an object is freed exactly once.
class Probe : public SceneObject {
public:
    explicit Probe(int& destroyedCount, float depth = 0.0f, std::int32_t groupNumber = 0) : destroyed(destroyedCount)
    {
        setPosition(0.0f, 0.0f, depth);
        group = groupNumber;
    }
    ~Probe() override { ++destroyed; }

    void update() override { log.push_back('u'); }
    void step() override
    {
        log.push_back('s');
        SceneObject::step();
    }
    void draw() override { log.push_back('d'); }

    std::vector<char> log;

private:
    int& destroyed;
};

} // namespace vk::testing

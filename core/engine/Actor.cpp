// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/Actor.h"

#include "core/graphics/ImageSet.h"

namespace vk {

// Moves a sprite in update and, separately, counts draws to choose its frame and to hide it. Both
// constructors leave animation and blinking off; once switched on, draw advances them before it
// decides whether to reach Sprite::draw.
Actor::Actor(Frame* startFrame) : Sprite(startFrame)
{
    setAnimating(false);
    setBlinkPeriod(1);
    setBlinking(false);
}

Actor::Actor(ImageSet* set) : Sprite(set)
{
    // An empty set animates on frame 0 rather than on a last frame of -1.
    lastFrame = set != nullptr && set->frameCount() > 0 ? set->frameCount() - 1 : 0;
    setAnimating(false);
    setBlinkPeriod(1);
    setBlinking(false);
}

Actor::~Actor() = default;

void Actor::setAnimating(bool on) { animating = on; }

void Actor::setFrameDelay(std::int32_t d) { frameDelay = d; }

void Actor::setBlinking(bool on) { blinking = on; }

void Actor::setBlinkPeriod(std::int32_t n)
{
    blinkOn = n;
    blinkOff = n;
    blinkTimer = 0;
}

void Actor::setBlinkTimes(std::int32_t on, std::int32_t off)
{
    blinkOn = on;
    blinkOff = off;
}

void Actor::update() { moveBy(velocityX, velocityY, velocityZ); }

void Actor::draw()
{
    if (animating) {
        ++frameTimer;
        if (frameTimer > frameDelay) {
            frameTimer = 0;
            ++frameIndex;
            if (frameIndex > lastFrame) {
                frameIndex = firstFrame;
            }
            showFrame(frameIndex);
        }
    }
    // Comes after the animation step, so frames keep advancing during hidden draws.
    if (blinking) {
        ++blinkTimer;
        // With blinkOn 2 and blinkOff 1 the timer runs 1, 2, 0, hiding the second of three draws.
        // The >= also restarts a timer left beyond a cycle that setBlinkTimes shortened.
        if (blinkTimer >= blinkOn + blinkOff) {
            blinkTimer = 0;
        }
        if (blinkTimer >= blinkOn) {
            return;
        }
    }
    Sprite::draw();
}

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Sprite that moves by a velocity, steps through its image set's frames at
// a set pace and can blink. Animation and blinking count draws, not ticks,
// so they stand still on ticks whose picture is skipped.

#include "core/engine/Sprite.h"

#include <cstdint>

namespace vk {

class Actor : public Sprite {
public:
    // lastFrame is the last frame of the set (0 for a single frame).
    explicit Actor(Frame* startFrame);
    explicit Actor(ImageSet* set);
    ~Actor() override;

    void setAnimating(bool on);
    void setFrameDelay(std::int32_t d);
    void setBlinking(bool on);
    // n draws shown, n hidden; restarts the cycle.
    void setBlinkPeriod(std::int32_t n);
    // Keeps the position in the cycle.
    void setBlinkTimes(std::int32_t on, std::int32_t off);

    // Moves by the velocity.
    void update() override;
    // Advances the animation and the blink cycle, then draws as a Sprite
    // unless the cycle hides it.
    void draw() override;
    Actor* asActor() override { return this; }

    // Set by the collision pass; only the Actor's own code clears it.
    bool hit = false;
    bool collidable = true;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
    float velocityZ = 0.0f;
    bool animating = false;
    // The frame changes every frameDelay + 1 draws.
    std::int32_t frameDelay = 0;
    std::int32_t frameTimer = 0;
    std::int32_t frameIndex = 0;
    std::int32_t firstFrame = 0;
    std::int32_t lastFrame = 0;
    bool blinking = false;
    std::int32_t blinkOn = 1;
    std::int32_t blinkOff = 1;
    std::int32_t blinkTimer = 0;
};

} // namespace vk

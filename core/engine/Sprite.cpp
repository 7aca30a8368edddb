// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/Sprite.h"

#include "core/engine/TileMap.h"
#include "core/graphics/Frame.h"
#include "core/graphics/ImageSet.h"
#include "core/graphics/Surface.h"

namespace vk {

// Shows one frame at the object's position and tests collisions with a box taken from that frame.
// setFrame copies the hot spot and box into the sprite, updateBox shifts the copy into world
// coordinates, and touches refreshes both sprites before comparing them. Drawing works from the
// integer position instead.
Sprite::Sprite(Frame* startFrame)
{
    setFrame(startFrame);
    setPosition(100.0f, 100.0f, 100.0f);
}

Sprite::Sprite(ImageSet* set) : imageSet(set)
{
    showFrame(0);
    setPosition(100.0f, 100.0f, 100.0f);
}

Sprite::~Sprite() = default;

void Sprite::setFrame(Frame* newFrame)
{
    frame = newFrame;
    if (frame == nullptr) {
        // Without this the sprite would keep colliding with the box of its former frame; now
        // updateBox yields the single point (x, y).
        hotX = hotY = 0.0f;
        frameBoxLeft = frameBoxTop = frameBoxRight = frameBoxBottom = 0.0f;
        return;
    }
    hotX = frame->hotSpotX;
    hotY = frame->hotSpotY;
    frameBoxLeft = frame->boxLeft;
    frameBoxTop = frame->boxTop;
    frameBoxRight = frame->boxRight;
    frameBoxBottom = frame->boxBottom;
}

void Sprite::showFrame(std::int32_t index)
{
    if (imageSet == nullptr) {
        return;
    }
    imageSet->select(index);
    // The sprite keeps its own frame pointer, so a later selection in the same set does not change
    // what it shows.
    setFrame(imageSet->currentFrame);
}

void Sprite::attachTo(TileMap* board) { attachedTo = board; }

void Sprite::updateBox()
{
    // With x 100, hotX 8 and a frame box from 2 to 14, the world box runs from 94 to 106.
    worldBoxLeft = x + frameBoxLeft - hotX;
    worldBoxTop = y + frameBoxTop - hotY;
    worldBoxRight = x + frameBoxRight - hotX;
    worldBoxBottom = y + frameBoxBottom - hotY;
}

bool Sprite::overlaps(float left, float top, float right, float bottom) const
{
    return left <= worldBoxRight && right >= worldBoxLeft && top <= worldBoxBottom && bottom >= worldBoxTop;
}

bool Sprite::touches(Sprite& other)
{
    updateBox();
    other.updateBox();
    return overlaps(other.worldBoxLeft, other.worldBoxTop, other.worldBoxRight, other.worldBoxBottom);
}

void Sprite::growBox(float n)
{
    // Changes the sprite's copy, not the frame, so other sprites with the same frame keep their
    // boxes. Repeated calls add up.
    frameBoxLeft -= n;
    frameBoxTop -= n;
    frameBoxRight += n;
    frameBoxBottom += n;
    updateBox();
}

void Sprite::draw()
{
    if (!visible || dead || frame == nullptr || surface == nullptr) {
        return;
    }
    std::int32_t left = ix - static_cast<std::int32_t>(hotX);
    std::int32_t top = iy - static_cast<std::int32_t>(hotY);
    if (attachedTo != nullptr) {
        // A board with ix 50 and viewX 10 shifts the sprite 40 pixels to the left.
        left += attachedTo->viewX - attachedTo->ix;
        top += attachedTo->viewY - attachedTo->iy;
    }
    surface->blit(*frame, left, top, this);
}

} // namespace vk

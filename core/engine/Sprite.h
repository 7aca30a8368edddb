// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scene object that shows one frame anchored at the frame's hot spot and
// has an inclusive collision box. It never owns its frame or image set.

#include "core/engine/SceneObject.h"

#include <cstdint>

namespace vk {

class Frame;
class ImageSet;
class TileMap;

class Sprite : public SceneObject {
public:
    // Both start visible at (100, 100, 100). A null frame, or an image set
    // without frames, gives a Sprite that draws nothing and has a point box.
    explicit Sprite(Frame* startFrame);
    explicit Sprite(ImageSet* set);
    ~Sprite() override;

    // Takes the frame with its hot spot and collision box.
    void setFrame(Frame* newFrame);
    // Selects the frame of the image set (an index out of range selects 0)
    // and takes it; nothing for a Sprite built from a single frame.
    void showFrame(std::int32_t index);
    // Draws in the board's view coordinates from now on; null detaches.
    void attachTo(TileMap* board);

    // The collision box in world pixels, from the float position.
    void updateBox();
    // Inclusive on every edge: boxes that share only an edge or a corner overlap.
    bool overlaps(float left, float top, float right, float bottom) const;
    // updateBox on both, then overlaps: symmetric.
    bool touches(Sprite& other);
    // Widens the frame box by n on every side (negative n shrinks it) until
    // the next setFrame or showFrame.
    void growBox(float n);

    void draw() override;

    bool visible = true;
    float worldBoxLeft = 0.0f;
    float worldBoxTop = 0.0f;
    float worldBoxRight = 0.0f;
    float worldBoxBottom = 0.0f;
    Frame* frame = nullptr;
    ImageSet* imageSet = nullptr;
    float hotX = 0.0f;
    float hotY = 0.0f;
    TileMap* attachedTo = nullptr;
    float frameBoxLeft = 0.0f;
    float frameBoxTop = 0.0f;
    float frameBoxRight = 0.0f;
    float frameBoxBottom = 0.0f;
};

} // namespace vk

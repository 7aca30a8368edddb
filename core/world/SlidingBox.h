#pragma once
// A box that the player fired at. Pushed, it carries its cell's three values
// across the board at 7 pixels per tick and writes them back where it stops;
// only hit, it is marked dead at once and never moves.

#include "engine/Actor.h"

#include <cstdint>

namespace vk {

class ImageSet;
class TileMap;

class SlidingBox : public Actor {
public:
    static constexpr std::int32_t collisionGroup = 2;

    // From the tile set; shows the closed box until setTileValue.
    explicit SlidingBox(ImageSet* tiles);
    ~SlidingBox() override;

    // The board value carried (1 box, 2 cracked), also the frame shown.
    void setTileValue(std::int32_t t);
    // Whether the cell ahead in `direction` is on the board and floor. Only
    // board cells block a box: the player, ghosts and items never do.
    bool canMove() const;

    void update() override;
    // A box does not age.
    void step() override;

    std::int32_t direction = 0;
    std::int32_t contents = 0;
    std::int32_t damage = 0;
    TileMap* contentsGrid = nullptr;
    TileMap* damageGrid = nullptr;
    float slideSpeed = 7.0f;
    float substepX = 0.0f;
    float substepY = 0.0f;
    std::int32_t tileValue = 1;

private:
    void stop();
};

} // namespace vk

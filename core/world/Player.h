#pragma once
// The character the user steers. It walks from cell centre to cell centre,
// turns only at centres, and acts on the box in front of it with fire: a box
// with free room behind it is pushed, any other is hit until it cracks and
// opens. What an act creates waits in the spawn slots until the World takes
// it after the tick's passes, since no list may grow while it is walked.

#include "engine/Actor.h"

#include <cstdint>
#include <memory>

namespace vk {

class BoxRemnant;
class Cherry;
class Digit;
class Ghost;
class ImageSet;
class SlidingBox;
class TileMap;
struct GameContext;

class Player : public Actor {
public:
    static constexpr std::int32_t collisionGroup = 15;

    Player(ImageSet* characterFrames, GameContext& context);
    ~Player() override;

    void update() override;
    // Footsteps and a ghost's touch; the player never ages.
    void step() override;
    void draw() override;

    TileMap* contentsGrid = nullptr;
    TileMap* damageGrid = nullptr;
    std::unique_ptr<SlidingBox> spawnedBox;
    std::unique_ptr<Digit> spawnedDigit;
    std::unique_ptr<Cherry> spawnedCherry;
    std::unique_ptr<BoxRemnant> spawnedRemnant;
    std::unique_ptr<Ghost> spawnedGhost;
    std::int32_t strength = 0;
    float walkSpeed = 0.0f;
    bool walking = false;
    bool strongCharacter = false;
    std::int32_t stepHalfPeriod = 5;
    float substeps = 0.0f;
    float substepX = 0.0f;
    float substepY = 0.0f;
    std::int32_t wantedDirection = -1;
    std::int32_t facing = 0;
    std::int32_t stepTimer = 0;
    std::int32_t footstepTimer = 1;

private:
    // The fire press at the box in the target cell.
    void actOnBox(std::int32_t column, std::int32_t row, bool byArrow);
    void openBox(float atX, float atY, std::int32_t contents);

    GameContext& context;
};

} // namespace vk

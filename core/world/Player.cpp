#include "world/Player.h"

#include "world/BoxRemnant.h"
#include "world/Cells.h"
#include "world/Cherry.h"
#include "world/Digit.h"
#include "world/GameContext.h"
#include "world/Ghost.h"
#include "engine/KeyboardController.h"
#include "world/ProgramObjects.h"
#include "world/SlidingBox.h"
#include "sound/SoundEffect.h"
#include "engine/TileMap.h"

#include <cmath>

namespace vk {

namespace {

constexpr std::int32_t crackedDamage = 50;
constexpr std::int32_t openingDamage = 100;

} // namespace

Player::Player(ImageSet* characterFrames, GameContext& gameContext)
    : Actor(characterFrames), context(gameContext)
{
    group = collisionGroup;
    setPosition(16.0f, 16.0f, 96.0f);
    setBlinkPeriod(3);
}

Player::~Player() = default;

void Player::update()
{
    const int moves = static_cast<int>(std::ceil(walkSpeed));
    substeps = static_cast<float>(moves);
    KeyboardController& keys = context.program->keyboard();
    keys.restartDirections();
    wantedDirection = keys.nextDirection();

    // Moves of at most one pixel, so that the player decides at every cell
    // centre it reaches, with the direction read at the start of the tick.
    for (int move = 0; move < moves; ++move) {
        if (!atCellCentre(*this)) {
            moveBy(substepX, substepY);
            continue;
        }
        walking = false;
        std::int32_t direction = wantedDirection;
        bool byArrow = true;
        if (direction == -1 && keys.firePressed != 0) {
            direction = facing;
            byArrow = false;
        }
        if (direction == -1)
            continue;

        // Walking in place counts as walking: against a box or the edge the
        // character still steps (and its footsteps sound).
        walking = true;
        velocityX = 0.0f;
        velocityY = 0.0f;
        facing = direction;
        const CellStep s = directionStep(direction);
        const std::int32_t column = cellColumn(*this) + s.dx;
        const std::int32_t row = cellRow(*this) + s.dy;
        if (!onBoard(column, row))
            return;
        velocityX = static_cast<float>(s.dx) * walkSpeed;
        velocityY = static_cast<float>(s.dy) * walkSpeed;

        const std::int32_t t = attachedTo != nullptr ? attachedTo->cellAt(column, row) : 0;
        if (t == 0) {
            if (!byArrow)
                return;
            substepX = velocityX / substeps;
            substepY = velocityY / substeps;
            moveBy(substepX, substepY);
            continue;
        }
        if (keys.firePressed == 0)
            continue;
        actOnBox(column, row, byArrow);
        return;
    }
}

void Player::actOnBox(std::int32_t column, std::int32_t row, bool byArrow)
{
    TileMap& board = *attachedTo;
    std::int32_t t = board.cellAt(column, row);
    const std::int32_t a = contentsGrid != nullptr ? contentsGrid->cellAt(column, row) : 0;
    const std::int32_t b = damageGrid != nullptr ? damageGrid->cellAt(column, row) : 0;
    const float boxX = cellCentre(column);
    const float boxY = cellCentre(row);

    auto box = std::make_unique<SlidingBox>(&context.program->imageSet(260));
    box->setPosition(boxX, boxY, 99.0f);
    box->direction = facing;
    box->attachTo(&board);
    box->contentsGrid = contentsGrid;
    box->damageGrid = damageGrid;
    box->setTileValue(t);
    box->contents = a;
    box->damage = b;
    SlidingBox& made = *box;
    spawnedBox = std::move(box);

    // Fire alone never pushes: it always hits.
    if (byArrow && made.canMove()) {
        board.setCell(column, row, 0);
        if (contentsGrid != nullptr)
            contentsGrid->setCell(column, row, 0);
        return;
    }

    const std::int32_t damage = b + strength;
    if (damage >= crackedDamage)
        t = 2;
    made.dead = true;
    if (damage < openingDamage) {
        context.program->soundEffect(354).play();
        board.setCell(column, row, t);
        if (contentsGrid != nullptr)
            contentsGrid->setCell(column, row, a);
        if (damageGrid != nullptr)
            damageGrid->setCell(column, row, damage);
        return;
    }
    context.program->soundEffect(350).play();
    // The opened cell keeps its contents and damage: nothing reads them
    // again unless a box comes to rest there and overwrites them.
    board.setCell(column, row, 0);
    openBox(boxX, boxY, a);
}

void Player::openBox(float atX, float atY, std::int32_t contents)
{
    TileMap* board = attachedTo;
    switch (contents) {
    case 5:
        if (context.digitPanel != nullptr) {
            spawnedDigit = std::make_unique<Digit>(&context.program->imageSet(261), *context.digitPanel);
            spawnedDigit->setPosition(atX, atY, 98.0f);
            spawnedDigit->attachTo(board);
        }
        break;
    case 4:
        if (context.score != nullptr) {
            // The board never scrolls, so the cherry needs no attachment.
            spawnedCherry = std::make_unique<Cherry>(&context.program->imageSet(262), *context.score,
                                                     context.program->soundEffect(352));
            spawnedCherry->setPosition(atX, atY, 98.0f);
        }
        break;
    case 1:
        spawnedGhost = std::make_unique<Ghost>(&context.program->imageSet(259), context);
        spawnedGhost->attachTo(board);
        spawnedGhost->setPosition(atX, atY, 97.0f);
        spawnedGhost->emerge();
        break;
    default:
        break;
    }
    spawnedRemnant = std::make_unique<BoxRemnant>(&context.program->imageSet(260), board, atX, atY);
}

void Player::step()
{
    const auto wholeSpeed = static_cast<std::int32_t>(walkSpeed);
    if (walking && wholeSpeed > 0) {
        footstepTimer += 1;
        if (footstepTimer > 20 / wholeSpeed) {
            footstepTimer = 0;
            context.program->soundEffect(strongCharacter ? 358 : 357).play();
        }
    }
    // Digits and cherries touch the player too; only a ghost's touch counts.
    if ((collisionBits & (1u << 1)) == 0)
        hit = false;
    if (hit) {
        walking = false;
        setBlinking(true);
    }
}

void Player::draw()
{
    if (walking) {
        stepTimer += 1;
        if (stepTimer > 2 * stepHalfPeriod)
            stepTimer = 0;
    } else {
        stepTimer = 0;
    }
    showFrame(stepTimer < stepHalfPeriod ? facing : facing + 4);
    Actor::draw();
}

} // namespace vk

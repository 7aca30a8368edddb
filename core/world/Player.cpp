// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/world/Player.h"

#include "core/engine/KeyboardController.h"
#include "core/engine/TileMap.h"
#include "core/seams/ResourceIds.h"
#include "core/sound/SoundEffect.h"
#include "core/world/BoxRemnant.h"
#include "core/world/Cells.h"
#include "core/world/Cherry.h"
#include "core/world/Depths.h"
#include "core/world/Digit.h"
#include "core/world/GameContext.h"
#include "core/world/Ghost.h"
#include "core/world/ProgramObjects.h"
#include "core/world/SlidingBox.h"

#include <cmath>
#include <utility>

namespace vk {

namespace {

// Moves the player over the board and turns a fire press into a pushed, hit or opened box. Each
// tick update splits the walk into small moves and looks at the cell ahead at every cell centre;
// at a box with fire pressed it calls actOnBox, which may go on to openBox. The objects these two
// create gather in spawned until takeSpawned hands them out. World::runPlay calls step after the
// collision pass, so step can judge hit and collisionBits, and draw picks its frame from walking
// and facing.
constexpr std::int32_t crackedDamage = 50;
// With strength 50 the first hit reaches 50 and cracks the box, and the second reaches 100 and
// opens it. With strength 20 the third hit (60) cracks it and the fifth (100) opens it.
constexpr std::int32_t openingDamage = 100;

} // namespace

Player::Player(ImageSet* characterFrames, GameContext& gameContext, const CharacterTraits& character, TileMap* board,
               TileMap* contents, TileMap* damage)
    : Actor(characterFrames), traits(character), context(gameContext), contentsGrid(contents), damageGrid(damage)
{
    group = collisionGroup;
    attachTo(board);
    // The top-left cell, which every level start leaves free.
    setPosition(cellCentre(0), cellCentre(0), Depth::player);
    setBlinkPeriod(3);
}

Player::~Player() = default;

// The exchange leaves an empty list behind, so no object is handed out twice.
std::vector<std::unique_ptr<SceneObject>> Player::takeSpawned() { return std::exchange(spawned, {}); }

void Player::update()
{
    // Rounded up so that no move is longer than a pixel: speed 3 gives 3 moves of 1 pixel, and a
    // speed of 2.5 would give 3 moves of about 0.83.
    const int moves = static_cast<int>(std::ceil(traits.walkSpeed));
    substeps = static_cast<float>(moves);
    KeyboardController& keys = context.program->keyboard();
    keys.restartDirections();
    wantedDirection = keys.nextDirection();

    // Moves of at most one pixel, so that the player decides at every cell
    // centre it reaches, with the direction read at the start of the tick.
    for (int move = 0; move < moves; ++move) {
        // Between centres the step set at the last centre still applies, so the player can neither
        // stop nor turn halfway, whatever the keys say.
        if (!atCellCentre(*this)) {
            moveBy(substepX, substepY);
            continue;
        }
        walking = false;
        std::int32_t direction = wantedDirection;
        bool byArrow = true;
        // Fire without an arrow aims at the cell the player already faces. byArrow then keeps it
        // from walking there or pushing the box.
        if (direction == Direction::none && keys.firePressed != 0) {
            direction = facing;
            byArrow = false;
        }
        if (direction == Direction::none)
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
        // At the edge the player has turned and walks in place, but both velocities stay zero.
        if (!onBoard(column, row))
            return;
        velocityX = static_cast<float>(s.dx) * traits.walkSpeed;
        velocityY = static_cast<float>(s.dy) * traits.walkSpeed;

        const std::int32_t target = attachedTo != nullptr ? attachedTo->cellAt(column, row) : Tile::floor;
        if (target == Tile::floor) {
            if (!byArrow)
                return;
            substepX = velocityX / substeps;
            substepY = velocityY / substeps;
            moveBy(substepX, substepY);
            continue;
        }
        // An arrow alone against a box leaves the player on the centre, walking in place.
        if (keys.firePressed == 0)
            continue;
        actOnBox(column, row, byArrow);
        // One press acts once: the player is still on the centre and firePressed does not change
        // during the tick, so a further move would act again.
        return;
    }
}

void Player::actOnBox(std::int32_t column, std::int32_t row, bool byArrow)
{
    // Not null here: without a board, update takes the target for floor and never calls this
    // method.
    TileMap& board = *attachedTo;
    BoxCell cell;
    cell.tile = board.cellAt(column, row);
    cell.contents = contentsGrid != nullptr ? contentsGrid->cellAt(column, row) : BoxContents::empty;
    cell.damage = damageGrid != nullptr ? damageGrid->cellAt(column, row) : 0;
    const float boxX = cellCentre(column);
    const float boxY = cellCentre(row);

    // A box is made for a hit too: it is dead at once and never moves.
    auto box = SlidingBox::fromCell(&context.program->imageSet(resource::tiles), board, contentsGrid, damageGrid,
                                    column, row, facing, cell);
    // Moving the unique_ptr into spawned does not move the box itself, so this reference stays
    // valid below.
    SlidingBox& made = *box;
    spawned.push_back(std::move(box));

    // Fire alone never pushes: it always hits.
    if (byArrow && made.canMove()) {
        // The box now carries the cell's values, so the cell becomes free floor at once.
        // SlidingBox::stop writes them back where the box comes to rest.
        board.setCell(column, row, Tile::floor);
        if (contentsGrid != nullptr)
            contentsGrid->setCell(column, row, BoxContents::empty);
        return;
    }

    const std::int32_t damage = cell.damage + traits.strength;
    if (damage >= crackedDamage)
        cell.tile = Tile::crackedBox;
    // Fire alone can hit a box with free room behind it. If this one stayed alive, it would slide
    // off while its cell still held a box.
    made.dead = true;
    if (damage < openingDamage) {
        context.program->soundEffect(resource::boxHitSound).play();
        board.setCell(column, row, cell.tile);
        if (contentsGrid != nullptr)
            contentsGrid->setCell(column, row, cell.contents);
        // The stored sum is what the next hit adds to, and a later push carries it along.
        if (damageGrid != nullptr)
            damageGrid->setCell(column, row, damage);
        return;
    }
    context.program->soundEffect(resource::boxOpenedSound).play();
    // The opened cell keeps its contents and damage: nothing reads them
    // again unless a box comes to rest there and overwrites them.
    board.setCell(column, row, Tile::floor);
    openBox(boxX, boxY, cell.contents);
}

// Every opened box leaves a remnant. A digit or cherry is added before it, but only when the
// context has the panel or score that the item reports to; a ghost is added after it.
void Player::openBox(float atX, float atY, std::int32_t contents)
{
    TileMap* board = attachedTo;
    ProgramObjects& program = *context.program;
    if (contents == BoxContents::digit && context.digitPanel != nullptr) {
        auto digit = std::make_unique<Digit>(&program.imageSet(resource::digit), *context.digitPanel);
        digit->setPosition(atX, atY, Depth::item);
        digit->attachTo(board);
        spawned.push_back(std::move(digit));
    } else if (contents == BoxContents::cherry && context.score != nullptr) {
        // The board never scrolls, so the cherry needs no attachment.
        auto cherry = std::make_unique<Cherry>(&program.imageSet(resource::cherry), *context.score,
                                               program.soundEffect(resource::cherrySound));
        cherry->setPosition(atX, atY, Depth::item);
        spawned.push_back(std::move(cherry));
    }
    spawned.push_back(std::make_unique<BoxRemnant>(&program.imageSet(resource::tiles), board, atX, atY));
    if (contents == BoxContents::ghost) {
        auto ghost = std::make_unique<Ghost>(&program.imageSet(resource::ghost), context);
        ghost->attachTo(board);
        ghost->setPosition(atX, atY, Depth::ghostFromBox);
        ghost->emerge();
        spawned.push_back(std::move(ghost));
    }
}

void Player::step()
{
    const auto wholeSpeed = static_cast<std::int32_t>(traits.walkSpeed);
    // Faster characters sound more often: 20 / 3 is 6, so a sound comes every 7 walking steps, and
    // 20 / 5 is 4, so every 5. The check on wholeSpeed keeps a speed below 1 from dividing by
    // zero.
    if (walking && wholeSpeed > 0) {
        footstepTimer += 1;
        if (footstepTimer > 20 / wholeSpeed) {
            footstepTimer = 0;
            context.program->soundEffect(traits.strong ? resource::strongStepSound : resource::quickStepSound).play();
        }
    }
    // Digits and cherries touch the player too; only a ghost's touch counts.
    if ((collisionBits & groupBit(CollisionGroup::ghosts)) == 0)
        hit = false;
    // hit stays set for World::runPlay, which reads it after this step to take a life and then
    // leaves the objects still until a new level start.
    if (hit) {
        walking = false;
        setBlinking(true);
    }
}

void Player::draw()
{
    // The timer runs from 0 to twice the half period. With 5, the values 0 to 4 show frame facing
    // and 5 to 10 show facing + 4. Standing still holds it at 0, and so the first pose.
    if (walking) {
        stepTimer += 1;
        if (stepTimer > 2 * traits.stepHalfPeriod)
            stepTimer = 0;
    } else {
        stepTimer = 0;
    }
    showFrame(stepTimer < traits.stepHalfPeriod ? facing : facing + 4);
    Actor::draw();
}

} // namespace vk

// SPDX-License-Identifier: GPL-3.0-or-later
// The World's pictures: the title screen, the screen between levels, and
// the play screen, with the game-over caption on top of it at the end.

#include "core/engine/Actor.h"
#include "core/engine/NumberDisplay.h"
#include "core/graphics/Frame.h"
#include "core/graphics/ImageSet.h"
#include "core/graphics/Screen.h"
#include "core/seams/ResourceIds.h"
#include "core/world/DigitPanel.h"
#include "core/world/ProgramObjects.h"
#include "core/world/World.h"

namespace vk {

void World::render()
{
    // One picture: drawn again only where it differs from the last one.
    const ScreenPicture picture(window);
    switch (phase) {
    case phaseTitle: renderTitle(); break;
    case phaseBetweenLevels: renderBetweenLevels(); break;
    case phasePlay: renderPlay(); break;
    case phaseGameOver:
        renderPlay();
        program.imageSet(resource::playScreen).drawFrame(window, 68, 132, 3);
        break;
    default: break;
    }
}

void World::drawFirstPicture()
{
    // The title screen as its first drawn tick shows it: the prompt strip
    // lit and the hand over the first character. The frames are blitted
    // straight, so that no blink count, bob, position or current frame moves
    // and the first ticks run exactly as when nothing was drawn before them.
    window.setPalette(&palettes.title);
    const ScreenPicture picture(window);
    const auto place = [this](const Frame* frame, float x, float y) {
        if (frame != nullptr)
            window.blit(*frame, static_cast<std::int32_t>(x) - static_cast<std::int32_t>(frame->hotSpotX),
                        static_cast<std::int32_t>(y) - static_cast<std::int32_t>(frame->hotSpotY));
    };
    if (const Frame* background = program.imageSet(resource::titleScreen).peek(0))
        window.blit(*background, 0, 0);
    place(titleBlinker->frame, 90.0f, 386.0f);
    place(marker->frame, character == 0 ? 120.0f : 280.0f, marker->y);
}

void World::renderTitle()
{
    program.imageSet(resource::titleScreen).drawFrame(window, 0, 0, 0);
    titleBlinker->setPosition(90.0f, 386.0f, 100.0f);
    titleBlinker->draw();

    // One bob per drawn frame, so the hand slows down with skipped pictures.
    Actor& hand = *marker;
    if (markerMovingUp) {
        if (hand.iy > 100)
            hand.moveBy(0.0f, -7.0f, 0.0f);
        else
            markerMovingUp = false;
    } else {
        if (hand.iy < 130)
            hand.moveBy(0.0f, 7.0f, 0.0f);
        else
            markerMovingUp = true;
    }
    hand.setPosition(character == 0 ? 120.0f : 280.0f, hand.y, 0.0f);
    hand.draw();
}

void World::renderBetweenLevels()
{
    program.imageSet(resource::levelScreen).drawFrame(window, 0, 0, 0);
    // The level has already been raised: the slogan belongs to the level
    // about to be played.
    program.imageSet(resource::levelScreen).drawFrame(window, 0, 60, shownLevel() % 6 + 2);
    levelBlinker->setPosition(155.0f, 8.0f, 100.0f);
    levelBlinker->draw();
}

void World::renderPlay()
{
    ImageSet& screen = program.imageSet(resource::playScreen);
    screen.drawFrame(window, 0, 0, 0);
    screen.drawFrame(window, 220, 344, character == 0 ? 1 : 2);
    objects.drawAll();
    digitPanel->draw();
    score->draw();
    lives->draw();
}

} // namespace vk

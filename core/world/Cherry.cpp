// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/world/Cherry.h"

#include "core/engine/Counter.h"
#include "core/sound/SoundEffect.h"

namespace vk {

Cherry::Cherry(ImageSet* cherryFrames, Counter& scoreCounter, SoundEffect& taken)
    : Actor(cherryFrames), score(scoreCounter), takenSound(taken)
{
    group = collisionGroup;
    lifetime = cherryLifetime;
    // The player has to reach well into the picture, not just its leaves.
    growBox(-9.0f);
}

Cherry::~Cherry() = default;

void Cherry::step()
{
    tickAge();
    if (hit) {
        dead = true;
        score.addShown(points);
        takenSound.play();
    }
}

} // namespace vk

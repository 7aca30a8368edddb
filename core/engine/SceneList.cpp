// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/SceneList.h"

#include "core/engine/Actor.h"
#include "core/engine/SceneObject.h"

namespace vk {

namespace {

// Group numbers are bit indices; one outside 0 to 31 sets no bit instead of
// shifting out of range.
std::uint32_t groupBit(std::int32_t group)
{
    return group >= 0 && group < 32 ? 1u << static_cast<std::uint32_t>(group) : 0u;
}

} // namespace

SceneList::~SceneList() = default;

void SceneList::drawAll()
{
    // Purging first means an object marked dead during the tick is never drawn.
    purgeDead();
    for (rewind(); SceneObject* object = current(); advance()) {
        object->draw();
    }
}

void SceneList::updateAll()
{
    for (rewind(); SceneObject* object = current(); advance()) {
        object->update();
        object->collisionBits = 0;
    }
}

void SceneList::stepAll()
{
    for (rewind(); SceneObject* object = current(); advance()) {
        object->step();
    }
}

void SceneList::insertByDepth(SceneObject* object)
{
    if (object == nullptr) {
        return;
    }
    for (rewind(); SceneObject* other = current(); advance()) {
        if (other->z <= object->z) {
            insertBefore(object);
            return;
        }
    }
    pushBack(object);
}

void SceneList::collideWith(Actor& other)
{
    for (rewind(); SceneObject* object = current(); advance()) {
        // Only Actors have a box; anything else in a colliding group is passed over.
        Actor* actor = object->asActor();
        if (actor == nullptr || actor == &other) {
            continue;
        }
        if (actor->touches(other) && actor->collidable && other.collidable) {
            actor->collisionBits |= groupBit(other.group);
            actor->hit = true;
            other.collisionBits |= groupBit(actor->group);
            other.hit = true;
        }
    }
}

} // namespace vk

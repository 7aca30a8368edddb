// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/Scene.h"

#include "core/engine/Actor.h"

#include <cstddef>
#include <utility>

namespace vk {

namespace {

bool validGroup(std::int32_t group) { return group >= 0 && group < Scene::groupCount; }

} // namespace

Scene::Scene() = default;

// The group lists go first, then the main list; the last one to let an
// object go deletes it.
Scene::~Scene() = default;

SceneObject* Scene::add(std::unique_ptr<SceneObject> object)
{
    if (!object) {
        return nullptr;
    }
    SceneObject* added = object.release();
    if (added->surface == nullptr)
        added->surface = drawSurface;
    objects.insertByDepth(added);
    if (validGroup(added->group)) {
        groups[static_cast<std::size_t>(added->group)].pushBack(added);
    }
    return added;
}

void Scene::clearAll()
{
    objects.clear();
    for (SceneList& list : groups) {
        list.clear();
    }
}

void Scene::enablePair(std::int32_t first, std::int32_t second)
{
    // A group paired with itself would walk one list with its single cursor
    // twice at once, so it is refused rather than half supported.
    if (!validGroup(first) || !validGroup(second) || first == second) {
        return;
    }
    const std::int32_t lo = first < second ? first : second;
    const std::int32_t hi = first < second ? second : first;
    auto& mask = pairMasks[static_cast<std::size_t>(lo)];
    mask = static_cast<std::int32_t>(static_cast<std::uint32_t>(mask) | (1u << static_cast<std::uint32_t>(hi)));
}

bool Scene::pairEnabled(std::int32_t first, std::int32_t second) const
{
    if (!validGroup(first) || !validGroup(second) || first == second) {
        return false;
    }
    const std::int32_t lo = first < second ? first : second;
    const std::int32_t hi = first < second ? second : first;
    return ((static_cast<std::uint32_t>(pairMasks[static_cast<std::size_t>(lo)]) >> static_cast<std::uint32_t>(hi)) &
            1u) != 0;
}

void Scene::collisionPass()
{
    for (std::int32_t i = 0; i < groupCount; ++i) {
        SceneList& outer = groups[static_cast<std::size_t>(i)];
        // Only bits above i count; a self pair (bit i) or bits below could only
        // come from writing pairMasks directly and are passed over.
        const std::uint32_t mask = static_cast<std::uint32_t>(pairMasks[static_cast<std::size_t>(i)]);
        for (std::int32_t j = i + 1; j < groupCount; ++j) {
            if (((mask >> static_cast<std::uint32_t>(j)) & 1u) == 0) {
                continue;
            }
            SceneList& inner = groups[static_cast<std::size_t>(j)];
            for (outer.rewind(); SceneObject* object = outer.current(); outer.next()) {
                if (Actor* actor = object->asActor()) {
                    inner.collideWith(*actor);
                }
            }
        }
    }
}

void Scene::purgeAll()
{
    objects.purgeDead();
    for (SceneList& list : groups) {
        list.purgeDead();
    }
}

} // namespace vk

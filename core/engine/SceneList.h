// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An object list with the passes of a scene: update, step, draw in list
// order, insertion by depth and the collision test of one group against an
// object.

#include "core/engine/ObjectList.h"

namespace vk {

class Actor;
class SceneObject;

class SceneList : public ObjectList {
public:
    SceneList() = default;
    ~SceneList() override;

    // purgeDead, then every object's draw from first to last.
    void drawAll();
    // Every object's update, each followed by clearing its collisionBits.
    void updateAll();
    // Every object's step.
    void stepAll();
    // Keeps the list in descending z: the object goes before the first one
    // whose z is less than or equal to its own, so among equal depths the
    // later one comes first.
    void insertByDepth(SceneObject* object);
    // Tests every Actor of this list against `other`; when they touch and
    // both are collidable, each gets the other's group bit and `hit`.
    void collideWith(Actor& other);
};

} // namespace vk

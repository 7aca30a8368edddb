// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/engine/SceneObject.h"

namespace vk {

// Supplies the default behaviour of a scene object: updating and drawing do nothing, and a step
// ages it by one tick. Position changes write the float coordinates first and then refresh the
// integer copies. Outliving the lifetime only sets the dead flag; the object stays in its lists
// until they purge it.
SceneObject::SceneObject() = default;

SceneObject::~SceneObject() = default;

void SceneObject::update() {}

void SceneObject::step() { tickAge(); }

void SceneObject::draw() {}

void SceneObject::setPosition(float newX, float newY)
{
    x = newX;
    y = newY;
    refreshIntegerPosition();
}

void SceneObject::setPosition(float newX, float newY, float newZ)
{
    x = newX;
    y = newY;
    z = newZ;
    refreshIntegerPosition();
}

void SceneObject::moveBy(const Vector3& delta) { moveBy(delta.x, delta.y, delta.z); }

void SceneObject::moveBy(float dx, float dy)
{
    x += dx;
    y += dy;
    refreshIntegerPosition();
}

void SceneObject::moveBy(float dx, float dy, float dz)
{
    x += dx;
    y += dy;
    z += dz;
    refreshIntegerPosition();
}

void SceneObject::tickAge()
{
    ++age;
    // Saturating one below noLifetime keeps an unlimited object alive forever.
    if (age == noLifetime) {
        age = noLifetime - 1;
    }
    // Strictly greater: from age 0, a lifetime of 3 lasts three ticks and the fourth marks the
    // object dead.
    if (age > lifetime) {
        dead = true;
    }
}

void SceneObject::refreshIntegerPosition()
{
    // The casts round toward zero, so 2.7 becomes 2 and -0.5 becomes 0.
    ix = static_cast<std::int32_t>(x);
    iy = static_cast<std::int32_t>(y);
    iz = static_cast<std::int32_t>(z);
}

} // namespace vk

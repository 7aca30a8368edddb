// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of every thing that lives in a game: a removal flag, a position
// whose third coordinate is the drawing depth, an age limit, a collision
// group, and the count of object lists that hold it.

#include <cstdint>

namespace vk {

class Actor;
class Surface;

// A velocity or displacement in pixels (per tick, for velocities).
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class SceneObject {
public:
    // The lifetime that never runs out.
    static constexpr std::uint32_t noLifetime = 0xFFFFFFFFu;

    // Draws nowhere until given a `surface` (the Scene gives it its own when
    // the object is added without one).
    SceneObject();
    virtual ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // Called once per tick by the update pass, before the collision pass.
    virtual void update();
    // Called once per tick by the step pass, after the collision pass.
    virtual void step();
    // Paints the object into `surface`.
    virtual void draw();
    // The object as an Actor, or null: what dynamic_cast<Actor*> gives, for
    // the collision pass, which asks it of every object in every pair of
    // groups each tick, where a cast's type search was a tenth of the tick.
    virtual Actor* asActor() { return nullptr; }

    // Every position operation refreshes ix, iy and iz by truncation.
    void setPosition(float newX, float newY);
    void setPosition(float newX, float newY, float newZ);
    void moveBy(const Vector3& delta);
    void moveBy(float dx, float dy);
    void moveBy(float dx, float dy, float dz);

    // Counts one tick of age (saturating one below noLifetime) and marks the
    // object dead once its age exceeds its lifetime.
    void tickAge();

    bool dead = false;
    float x = 0.0f;
    float y = 0.0f;
    // Drawing depth: larger is further back, drawn first.
    float z = 0.0f;
    std::int32_t ix = 0;
    std::int32_t iy = 0;
    std::int32_t iz = 0;
    std::uint32_t lifetime = noLifetime;
    // Collision group: a bit index of collisionBits and the Scene's group list.
    std::int32_t group = 0;
    std::uint32_t age = 0;
    // Bit g: touched an object of group g in this tick's collision pass.
    std::uint32_t collisionBits = 0;
    Surface* surface = nullptr;
    // Object lists holding the object; the list that drops the last
    // reference deletes it.
    std::int32_t listCount = 0;

protected:
    void refreshIntegerPosition();
};

} // namespace vk

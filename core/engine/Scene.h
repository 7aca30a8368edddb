// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The object lists of a game: the main list in depth order, which is
// updated, stepped and drawn, and sixteen group lists over which the
// collision pass runs for the enabled pairs of groups.

#include "core/engine/SceneList.h"
#include "core/engine/SceneObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace vk {

class Surface;

class Scene {
public:
    static constexpr std::int32_t groupCount = 16;

    Scene();
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Hands the object to the lists: by depth into `objects`, and to the
    // back of the list of its group. An object without a surface gets the
    // Scene's drawSurface. The lists own it from now on; the
    // result is a borrowed pointer, valid until the object is purged.
    // An object whose group is outside 0 to 15 goes into `objects` only.
    SceneObject* add(std::unique_ptr<SceneObject> object);

    template <class T>
    requires(std::is_base_of_v<SceneObject, T> && !std::is_same_v<T, SceneObject>) T* add(std::unique_ptr<T> object)
    {
        T* added = object.get();
        add(std::unique_ptr<SceneObject>(std::move(object)));
        return added;
    }

    // clear on `objects`, then on the group lists 0 to 15.
    void clearAll();
    // Enables the collision tests between two groups. A group paired with
    // itself, or a number outside 0 to 15, is ignored.
    void enablePair(std::int32_t first, std::int32_t second);
    bool pairEnabled(std::int32_t first, std::int32_t second) const;
    // For every enabled pair (i, j), i < j, in increasing i then j: every
    // object of group i against the list of group j.
    void collisionPass();
    // purgeDead on `objects`, then on the group lists 0 to 15.
    void purgeAll();

    SceneList objects;
    std::array<SceneList, groupCount> groups;
    // Where the objects added from now on draw; not owned.
    Surface* drawSurface = nullptr;
    // Bit j of mask i (j > i) enables the tests between groups i and j.
    std::array<std::int32_t, groupCount> pairMasks{};
};

} // namespace vk

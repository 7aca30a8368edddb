// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One integer stored with a bias of one: the number it stands for is
// value - 1, and add(n) adds n - 1 (add(101) for 100 points, add(0) to take
// one away). The game's own code goes through the shown amounts, which keep
// the bias in here.

#include "core/engine/SceneObject.h"

#include <cstdint>

namespace vk {

class Counter : public SceneObject {
public:
    // Starts at set(1): the number shown is 0.
    Counter();
    ~Counter() override;

    void set(std::int32_t v);
    std::int32_t get() const;
    // set(value + n - 1).
    void add(std::int32_t n);

    // The number it stands for, and changes to it.
    std::int32_t shown() const { return get() - 1; }
    void setShown(std::int32_t number) { set(number + 1); }
    void addShown(std::int32_t amount) { add(amount + 1); }

    std::int32_t value = 1;
};

} // namespace vk

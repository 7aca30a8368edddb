#pragma once
// One integer stored with a bias of one: the number it stands for is
// value - 1, and add(n) adds n - 1, so every caller passes biased amounts
// (add(101) for 100 points, add(0) to take one away).

#include "engine/SceneObject.h"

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

    std::int32_t value = 1;
};

} // namespace vk

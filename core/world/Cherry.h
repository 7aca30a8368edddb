#pragma once
// The bonus item: 50 points when touched within 100 ticks of its release.

#include "engine/Actor.h"

namespace vk {

class Counter;
class ImageSet;

class Cherry : public Actor {
public:
    static constexpr std::int32_t collisionGroup = 4;
    static constexpr std::uint32_t cherryLifetime = 100;

    Cherry(ImageSet* cherryFrames, Counter& score);
    ~Cherry() override;

    void step() override;

private:
    Counter& score;
};

} // namespace vk

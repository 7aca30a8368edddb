#include "world/ProgramObjects.h"

namespace vk {

namespace {

constexpr std::array<int, 11> imageSetIds{246, 256, 257, 258, 259, 260, 261, 262, 263, 264, 265};
constexpr std::array<int, 12> soundEffectIds{350, 351, 352, 353, 354, 355, 356, 357, 358, 360, 361, 362};

template <std::size_t N>
int slotOf(const std::array<int, N>& ids, int resourceId)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (ids[i] == resourceId)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

ProgramObjects::ProgramObjects(const ResourceSource& resources) : source(resources), unusedEffect(device)
{
    for (auto& effect : effects)
        effect = std::make_unique<SoundEffect>(device);
}

// The effects go before the device, as the members are declared.
ProgramObjects::~ProgramObjects() = default;

ImageSet& ProgramObjects::imageSet(int resourceId)
{
    const int slot = slotOf(imageSetIds, resourceId);
    return slot < 0 ? unusedSet : sets[static_cast<std::size_t>(slot)];
}

SoundEffect& ProgramObjects::soundEffect(int resourceId)
{
    const int slot = slotOf(soundEffectIds, resourceId);
    return slot < 0 ? unusedEffect : *effects[static_cast<std::size_t>(slot)];
}

} // namespace vk

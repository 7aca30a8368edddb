// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/world/ProgramObjects.h"

namespace vk {

namespace {

// Finds image sets and sound effects by resource id. slotOf searches the id list, and the index it
// returns picks the object at the same place in the matching array. An id not in the list gives
// -1, which both lookups turn into a shared unused object.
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
    // soundEffect dereferences these pointers unchecked, so every slot must be filled here.
    for (auto& effect : effects)
        effect = std::make_unique<SoundEffect>(device);
}

// The effects go before the device, as the members are declared.
ProgramObjects::~ProgramObjects() = default;

ImageSet& ProgramObjects::imageSet(int resourceId)
{
    const int slot = slotOf(resource::packedImages, resourceId);
    return slot < 0 ? unusedSet : sets[static_cast<std::size_t>(slot)];
}

SoundEffect& ProgramObjects::soundEffect(int resourceId)
{
    const int slot = slotOf(resource::waves, resourceId);
    return slot < 0 ? unusedEffect : *effects[static_cast<std::size_t>(slot)];
}

} // namespace vk

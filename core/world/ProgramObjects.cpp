#include "world/ProgramObjects.h"

#include "graphics/ImageSet.h"
#include "engine/KeyboardController.h"
#include "sound/SoundDevice.h"
#include "sound/SoundEffect.h"

#include <array>
#include <memory>

namespace vk {

std::uint32_t worldPlayTime = 0;
std::uint32_t totalPlayTime = 0;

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

struct ImageSets {
    std::array<ImageSet, imageSetIds.size()> sets;
    ImageSet unused;
};

// Built on first use after the device, so they are destroyed before it.
struct SoundEffects {
    explicit SoundEffects(SoundDevice& device) : unused(device)
    {
        for (auto& effect : effects)
            effect = std::make_unique<SoundEffect>(device);
    }
    std::array<std::unique_ptr<SoundEffect>, soundEffectIds.size()> effects;
    SoundEffect unused;
};

} // namespace

SoundDevice& soundDevice()
{
    static SoundDevice device;
    return device;
}

KeyboardController& keyboard()
{
    static KeyboardController controller;
    return controller;
}

ImageSet& imageSet(int resourceId)
{
    static ImageSets all;
    const int slot = slotOf(imageSetIds, resourceId);
    return slot < 0 ? all.unused : all.sets[static_cast<std::size_t>(slot)];
}

SoundEffect& soundEffect(int resourceId)
{
    static SoundEffects all(soundDevice());
    const int slot = slotOf(soundEffectIds, resourceId);
    return slot < 0 ? all.unused : *all.effects[static_cast<std::size_t>(slot)];
}

} // namespace vk

#pragma once
// The objects that live for the whole run of the program and outlive every
// World: the sound device, the keyboard, the eleven image sets and the
// twelve sound effects, and the two play-time totals. Each is created on
// first use and destroyed after the program's own objects.

#include <cstdint>

namespace vk {

class ImageSet;
class KeyboardController;
class SoundDevice;
class SoundEffect;

SoundDevice& soundDevice();
KeyboardController& keyboard();

// The packed image resources 246 and 256 to 265. Any other id gets one
// shared set that is never loaded, so it draws nothing.
ImageSet& imageSet(int resourceId);

// The wave resources 350 to 358 and 360 to 362. Any other id gets one
// shared effect that is never loaded, so it stays silent.
SoundEffect& soundEffect(int resourceId);

// Milliseconds of play: of the current World, and of every World of this run.
extern std::uint32_t worldPlayTime;
extern std::uint32_t totalPlayTime;

} // namespace vk

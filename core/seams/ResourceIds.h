// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbers that name the game's assets: the ids the executable carries
// them under, the names of their files under resources/ and assets/, and
// what the game, the art tools and the tests look them up by.

#include <array>

namespace vk::resource {

// Packed image containers.
inline constexpr int numberDigits = 246;    // the ten digits of every number display
inline constexpr int digitPanel = 256;      // the six places of the number below the board
inline constexpr int strongCharacter = 257; // character 0
inline constexpr int quickCharacter = 258;  // character 1
inline constexpr int ghost = 259;
inline constexpr int tiles = 260; // floor, box, cracked box, opened box
inline constexpr int digit = 261; // the digit a box releases
inline constexpr int cherry = 262;
inline constexpr int playScreen = 263;  // background, two portraits, game-over caption
inline constexpr int titleScreen = 264; // background, prompt strip, pointing hand
inline constexpr int levelScreen = 265; // between levels: background, prompt strip, six slogans

inline constexpr std::array<int, 11> packedImages{numberDigits, digitPanel,  strongCharacter, quickCharacter,
                                                  ghost,        tiles,       digit,           cherry,
                                                  playScreen,   titleScreen, levelScreen};

// Bitmaps, read for their colour tables only: the screens' palettes.
inline constexpr int playColours = 139;
inline constexpr int titleColours = 140;
inline constexpr int levelColours = 141;

// Waves.
inline constexpr int boxOpenedSound = 350;
inline constexpr int halfFoundSound = 351; // the third and the sixth digit
inline constexpr int cherrySound = 352;
inline constexpr int ghostAppearsSound = 353;
inline constexpr int boxHitSound = 354;
inline constexpr int newGameSound = 355;
inline constexpr int ghostKnockedOutSound = 356;
inline constexpr int quickStepSound = 357;
inline constexpr int strongStepSound = 358;
inline constexpr int digitFoundSound = 360;
inline constexpr int caughtSound = 361;
inline constexpr int betweenLevelsSound = 362;

inline constexpr std::array<int, 12> waves{boxOpenedSound,  halfFoundSound,  cherrySound,          ghostAppearsSound,
                                           boxHitSound,     newGameSound,    ghostKnockedOutSound, quickStepSound,
                                           strongStepSound, digitFoundSound, caughtSound,          betweenLevelsSound};

} // namespace vk::resource

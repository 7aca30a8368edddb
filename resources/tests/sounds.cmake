# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of the game's waves as the executable embeds them, and that the
# committed waves are what their descriptions under assets/sounds/ make.

vk_add_test(sounds_waves_test ${CMAKE_CURRENT_LIST_DIR}/sounds_waves_test.cpp LIBS vk_resources)

vk_add_test(sounds_regeneration_test ${CMAKE_CURRENT_LIST_DIR}/sounds_regeneration_test.cpp LIBS vk_resources)
target_compile_definitions(sounds_regeneration_test PRIVATE VK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  VK_SYNTH_TOOL="$<TARGET_FILE:vk_synth>")
add_dependencies(sounds_regeneration_test vk_synth)

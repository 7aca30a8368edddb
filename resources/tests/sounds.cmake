# Checks of the game's waves as the executable embeds them, and that the
# committed waves are what their descriptions under assets/sounds/ make.

# The synthesiser and its own tests; guarded so that a later
# add_subdirectory(tools/synth) higher up takes over without a clash.
if(NOT TARGET vk_synth)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/synth ${PROJECT_BINARY_DIR}/tools/synth)
endif()

vk_add_test(sounds_waves_test ${CMAKE_CURRENT_LIST_DIR}/sounds_waves_test.cpp LIBS vk_resources)

vk_add_test(sounds_regeneration_test ${CMAKE_CURRENT_LIST_DIR}/sounds_regeneration_test.cpp LIBS vk_resources)
target_compile_definitions(sounds_regeneration_test PRIVATE VK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# SPDX-License-Identifier: GPL-3.0-or-later
# The presentation path: the 8-bit picture through the palette into screen
# pixels beside a plain copy of the same bytes, and a whole window pass.
if(TARGET vk_window)
  add_executable(vk_bench_presentation
    ${CMAKE_CURRENT_LIST_DIR}/presentation_expand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/presentation_window.cpp)
  # The paced window pass waits for the X server between passes.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(BENCH_XCB REQUIRED IMPORTED_TARGET xcb)
  target_link_libraries(vk_bench_presentation PRIVATE vk_window benchmark::benchmark PkgConfig::BENCH_XCB)
  vk_target_defaults(vk_bench_presentation)
endif()

# The start-up's yardstick: a minimal Qt window with SDL2_mixer sound, timed
# against the game by scripts/measure-start.sh.
if(TARGET vk_sdl_audio)
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  find_package(SDL2 REQUIRED)
  find_package(SDL2_mixer REQUIRED)
  add_executable(vk_minimal_window ${CMAKE_CURRENT_LIST_DIR}/minimal_window.cpp)
  target_link_libraries(vk_minimal_window PRIVATE Qt6::Widgets SDL2_mixer::SDL2_mixer SDL2::SDL2)
  vk_target_defaults(vk_minimal_window)
endif()

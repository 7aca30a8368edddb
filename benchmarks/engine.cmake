# SPDX-License-Identifier: GPL-3.0-or-later
# The engine's passes over a scene as full as the largest level.
add_executable(vk_bench_engine ${CMAKE_CURRENT_LIST_DIR}/engine_scene.cpp)
vk_target_defaults(vk_bench_engine)
target_link_libraries(vk_bench_engine PRIVATE vk_engine vk_redraw benchmark::benchmark)

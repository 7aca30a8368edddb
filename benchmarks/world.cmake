# SPDX-License-Identifier: GPL-3.0-or-later
# Whole games of the random bot through the real Game and World, drawn on
# every tick but the first or never drawn, as vindelkast-sim runs them; and
# single drawn ticks of play at a low and a high level, and the floor of
# what those cost with the drawing as it is.
add_executable(vk_bench_world ${CMAKE_CURRENT_LIST_DIR}/world_bot.cpp ${CMAKE_CURRENT_LIST_DIR}/world_tick.cpp
                              ${CMAKE_CURRENT_LIST_DIR}/world_tick_floor.cpp)
vk_target_defaults(vk_bench_world)
target_link_libraries(vk_bench_world PRIVATE vk_sim_runner benchmark::benchmark)

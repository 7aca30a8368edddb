# SPDX-License-Identifier: GPL-3.0-or-later
# Recorded games replayed to their verdict, as the portal judges uploads.
add_executable(vk_bench_replay ${CMAKE_CURRENT_LIST_DIR}/replay_bench.cpp)
vk_target_defaults(vk_bench_replay)
target_link_libraries(vk_bench_replay PRIVATE vk_run_replay vk_sim_runner vk_resources benchmark::benchmark)

# SPDX-License-Identifier: GPL-3.0-or-later
# The score form: the program file's checksum, beside reading the same file
# without a checksum and beside the byte-at-a-time loop it replaces.
add_executable(vk_bench_score ${CMAKE_CURRENT_LIST_DIR}/score_bench.cpp)
target_link_libraries(vk_bench_score PRIVATE vk_score benchmark::benchmark benchmark::benchmark_main)
vk_target_defaults(vk_bench_score)

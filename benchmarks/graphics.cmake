# SPDX-License-Identifier: GPL-3.0-or-later
# Graphics: unpacking containers and blitting, each beside a memcpy of the
# same number of bytes.
add_executable(vk_bench_graphics ${CMAKE_CURRENT_LIST_DIR}/graphics_bench.cpp)
target_link_libraries(vk_bench_graphics PRIVATE vk_graphics vk_resources benchmark::benchmark benchmark::benchmark_main)
vk_target_defaults(vk_bench_graphics)

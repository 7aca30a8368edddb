# SPDX-License-Identifier: GPL-3.0-or-later
# Key scripts: read and played, beside reading their lines and no more.
add_executable(vk_bench_demo ${CMAKE_CURRENT_LIST_DIR}/demo_script.cpp)
target_link_libraries(vk_bench_demo PRIVATE vk_demo benchmark::benchmark benchmark::benchmark_main)
vk_target_defaults(vk_bench_demo)

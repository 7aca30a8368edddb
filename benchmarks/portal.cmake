# SPDX-License-Identifier: GPL-3.0-or-later
# The portal under load: 50 clients on loopback against the real server
# program, on SQLite and on PostgreSQL, beside a trivial GET of the same run.
if(TARGET vindelkast-portal AND TARGET vk_portal_test_support)
  add_executable(vk_bench_portal ${CMAKE_CURRENT_LIST_DIR}/portal_load.cpp)
  vk_target_defaults(vk_bench_portal)
  target_link_libraries(vk_bench_portal PRIVATE vk_portal_test_support benchmark::benchmark)
  target_compile_definitions(vk_bench_portal PRIVATE VK_PORTAL_PROGRAM="$<TARGET_FILE:vindelkast-portal>")
  add_dependencies(vk_bench_portal vindelkast-portal)
endif()

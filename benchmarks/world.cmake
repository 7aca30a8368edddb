# Whole games of the random bot through the real Game and World, drawn on
# every tick but the first or never drawn, as vindelkast-sim runs them.
add_executable(vk_bench_world ${CMAKE_CURRENT_LIST_DIR}/world_bot.cpp)
vk_target_defaults(vk_bench_world)
target_link_libraries(vk_bench_world PRIVATE vk_sim_runner benchmark::benchmark)

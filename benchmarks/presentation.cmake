# The presentation path: the 8-bit picture through the palette into screen
# pixels beside a plain copy of the same bytes, and a whole window pass.
if(TARGET vk_window)
  add_executable(vk_bench_presentation
    ${CMAKE_CURRENT_LIST_DIR}/presentation_expand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/presentation_window.cpp)
  target_link_libraries(vk_bench_presentation PRIVATE vk_window benchmark::benchmark)
  vk_target_defaults(vk_bench_presentation)
endif()

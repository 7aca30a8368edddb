# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of the game's packed images and palette bitmaps as the executable
# embeds them, and that the committed files are what their sources under
# assets/ make.

vk_add_test(images_assets_test ${CMAKE_CURRENT_LIST_DIR}/images_assets_test.cpp LIBS vk_resources)

vk_add_test(images_regeneration_test ${CMAKE_CURRENT_LIST_DIR}/images_regeneration_test.cpp LIBS vk_resources)
target_compile_definitions(images_regeneration_test PRIVATE VK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  VK_QMX_TOOL="$<TARGET_FILE:qmx>" VK_BMP_TOOL="$<TARGET_FILE:vk-bmp>")
add_dependencies(images_regeneration_test qmx vk-bmp)

vk_add_test(colour_modes_test ${CMAKE_CURRENT_LIST_DIR}/colour_modes_test.cpp LIBS vk_resources vk_graphics)

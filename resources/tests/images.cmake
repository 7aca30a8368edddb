# The art tools live under tools/art; they are built here when the project
# does not list them itself, since the checks below need the bitmap writer.
if(NOT TARGET vk-bmp)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tools/art ${PROJECT_BINARY_DIR}/tools/art)
endif()

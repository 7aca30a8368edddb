# SPDX-License-Identifier: GPL-3.0-or-later
# vk_target_defaults(target): warnings, optional -Werror and sanitizers for
# every target of the project.
function(vk_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wconversion -Wno-sign-conversion -Wnon-virtual-dtor -Wold-style-cast
    -Woverloaded-virtual)
  if(VK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(VK_SANITIZE)
    # GCC 12 reports impossible memset bounds in standard containers once the
    # sanitizers instrument optimised code; the sanitizers themselves check
    # those accesses at run time.
    target_compile_options(${target} PRIVATE -Wno-stringop-overflow)
  endif()
endfunction()

if(VK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# vk_add_test(name sources... LIBS libs...): a GoogleTest executable run by
# CTest. Its main (tests/support/TestMain.cpp) selects Qt's offscreen platform
# and SDL's dummy audio driver unless the environment chooses others.
# Call it, and whatever else the tests need, under if(BUILD_TESTING): the
# play path builds without GoogleTest.
function(vk_add_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  vk_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # A case's CTest name is its generated name (support/CaseName.h) or its
  # index, never its printed value: that may be long, or raw bytes.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

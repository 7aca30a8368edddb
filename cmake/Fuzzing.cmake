# SPDX-License-Identifier: GPL-3.0-or-later
# A fuzzing configuration: clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer over every library the fuzz targets reach. Where
# clang or its fuzzer runtime is missing, the targets are skipped with a
# message and the replays are built instead.
include(CheckCXXSourceCompiles)

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(WARNING "VK_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++); "
                  "the fuzz targets are skipped")
  set(VK_FUZZ OFF)
  return()
endif()
set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer,address,undefined")
check_cxx_source_compiles(
  "#include <cstdint>
   #include <cstddef>
   extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }"
  VK_HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT VK_HAVE_LIBFUZZER)
  message(WARNING "clang's fuzzer runtime is missing (Debian: libclang-rt-dev); "
                  "the fuzz targets are skipped")
  set(VK_FUZZ OFF)
  return()
endif()

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
  -fno-omit-frame-pointer -gline-tables-only)
add_link_options(-fsanitize=address,undefined)

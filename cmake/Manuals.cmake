# SPDX-License-Identifier: GPL-3.0-or-later
# vk_add_manual(TARGET PAGE): the manual page of a program. PAGE is
# NAME.SECTION.in beside the program's sources, with @PROJECT_VERSION@ filled
# in; it is installed compressed, as Debian files manuals, and a test keeps it
# in step with the program's --help. COMPONENT NAME installs it with that
# install component (EXCLUDE_FROM_ALL) instead of with the game.
function(vk_add_manual target page)
  cmake_parse_arguments(ARG "" "COMPONENT" "" ${ARGN})
  get_filename_component(file ${page} NAME)
  string(REGEX REPLACE "\\.in$" "" file ${file})
  string(REGEX MATCH "[0-9]$" section ${file})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${file})
  configure_file(${page} ${out} @ONLY)
  add_custom_command(OUTPUT ${out}.gz
    COMMAND gzip -9nkf ${out}
    DEPENDS ${out}
    VERBATIM)
  add_custom_target(${target}_manual ALL DEPENDS ${out}.gz)
  if(ARG_COMPONENT)
    install(FILES ${out}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section}
      COMPONENT ${ARG_COMPONENT} EXCLUDE_FROM_ALL)
  else()
    install(FILES ${out}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  endif()
  if(BUILD_TESTING)
    add_test(NAME ${target}_manual
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/check-manual.sh ${out} $<TARGET_FILE:${target}>)
  endif()
endfunction()

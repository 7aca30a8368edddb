# vk_add_manual(TARGET PAGE): the manual page of a program. PAGE is
# NAME.SECTION.in beside the program's sources, with @PROJECT_VERSION@ filled
# in; it is installed compressed, as Debian files manuals, and a test keeps it
# in step with the program's --help.
function(vk_add_manual target page)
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
  install(FILES ${out}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
  if(BUILD_TESTING)
    add_test(NAME ${target}_manual
      COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/check-manual.sh ${out} $<TARGET_FILE:${target}>)
  endif()
endfunction()

# SPDX-License-Identifier: GPL-3.0-or-later
# The browser game beside the native build: where emscripten is installed,
# scripts/build-web.sh cross-compiles it into BUILD/web/spela on every
# build (ccache and the cross build's own make keep that quick), the
# portal's package carries it, and the tests play it. Without emscripten
# the build says so once and goes on; the tests report themselves skipped.
find_program(VK_EMCMAKE emcmake)
set(VK_WEB_GAME_FOLDER ${PROJECT_BINARY_DIR}/web/spela)
if(VK_EMCMAKE AND TARGET vindelkast-portal)
  add_custom_target(vk_web_game ALL
    COMMAND ${CMAKE_COMMAND} -E env VK_JOBS=4 ${PROJECT_SOURCE_DIR}/scripts/build-web.sh ${PROJECT_BINARY_DIR}/web
    COMMENT "Building the browser game"
    USES_TERMINAL
    VERBATIM)
  install(DIRECTORY ${VK_WEB_GAME_FOLDER}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vindelkast-portal/spela
    COMPONENT portal EXCLUDE_FROM_ALL)
elseif(TARGET vindelkast-portal)
  message(STATUS "The browser game is not built: emcmake not found (apt-get install emscripten)")
endif()

if(BUILD_TESTING AND TARGET vindelkast-portal)
  add_subdirectory(platform/web/tests)
endif()

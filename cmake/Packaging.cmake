# SPDX-License-Identifier: GPL-3.0-or-later
# The .deb: `cpack -G DEB` in a build folder (README: "Install"). It holds
# whatever the install rules install, under /usr; its dependencies on the
# run-time libraries are read from the programs by dpkg-shlibdeps, so that
# installing it brings in those libraries and nothing of the build.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vindelkast)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Kavlo)
set(CPACK_PACKAGE_CONTACT "Vindelkast developers <developers@vindelkast.example>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://vindelkast.example/)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt chooses its Wayland platform only when the plugin is there; without it
# the game runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"arcade game: find the six digits of 447 447 before the ghosts get you
Pick one of two helpers, the strong, slow one or the quick, weak one, and
walk a 10 by 10 board of boxes. Push a box and it slides until it meets a
box or the edge; hit it and it cracks and opens. Opened boxes hold the six
digits of the number 447 447, cherries for bonus points, or ghosts, who cost
one of your three tries. Every level has one more ghost and one more box.
.
Also holds vindelkast-sim, which runs the game headless on a virtual clock,
and qmx, which inspects, unpacks and packs the game's packed images.")

# The portal server, when it is built, is a package of its own: a machine
# that plays the game needs no server, and a server needs no game.
if(TARGET vindelkast-portal)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL Unspecified portal)
  set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME vindelkast)
  set(CPACK_DEBIAN_UNSPECIFIED_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
  set(CPACK_DEBIAN_PORTAL_PACKAGE_NAME vindelkast-portal)
  set(CPACK_DEBIAN_PORTAL_PACKAGE_SECTION net)
  # Qt loads its database drivers as plugins, which dpkg-shlibdeps cannot see.
  set(CPACK_DEBIAN_PORTAL_PACKAGE_DEPENDS "libqt6sql6-sqlite | libqt6sql6-psql")
  set(CPACK_DEBIAN_PORTAL_PACKAGE_RECOMMENDS "")
  set(CPACK_DEBIAN_PORTAL_DESCRIPTION
"portal server of the arcade game 447 447 Vindelkast
Takes the scores that the game registers and keeps the high-score table,
the members, their registration and password resets, on Qt's HTTP server
with an SQLite file or a PostgreSQL database.")
endif()

include(CPack)

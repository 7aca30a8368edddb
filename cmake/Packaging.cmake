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

include(CPack)

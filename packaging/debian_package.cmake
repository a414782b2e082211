# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by CPack from the install rules (scripts/package).
# Its run-time libraries come from dpkg-shlibdeps; what the program loads
# without linking it (the Tahoma-compatible font, the fallback face, the SVG
# icon engine for the toolbars) is named here.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fundscape)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Fundscape developers")
# The package needs a maintainer's address even when the program names no
# author to mail: the packager's own, given to the build, or a local one.
set(FUNDSCAPE_PACKAGE_MAIL "${FUNDSCAPE_AUTHOR_MAIL}" CACHE STRING "Maintainer's mail address of the Debian package")
if(FUNDSCAPE_PACKAGE_MAIL STREQUAL "")
  set(FUNDSCAPE_PACKAGE_MAIL "fundscape@localhost")
endif()
set(CPACK_PACKAGE_CONTACT "Fundscape developers <${FUNDSCAPE_PACKAGE_MAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "retirement planner that projects a plan year by year to age 100")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Fundscape projects a retirement plan's net worth year by year from the\n"
  "current age to age 100. A Basic Plan is picked from a dozen lists; an\n"
  "Advanced Plan has up to 100 dated lines of incomes, expenses, rates and\n"
  "one-time sums. It shows a bar chart, results tables in today's and in\n"
  "future dollars, the net worth at retirement and the age at which the\n"
  "money runs out.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Fundscape developers <${FUNDSCAPE_PACKAGE_MAIL}>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${FUNDSCAPE_HELP_SITE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-dejavu-core, libqt6svg6")
# A Wayland session runs the program through XWayland without the plug-in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

find_program(FUNDSCAPE_DPKG_DEB dpkg-deb)
find_program(FUNDSCAPE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(FUNDSCAPE_BUILD_TESTS AND FUNDSCAPE_DPKG_DEB AND FUNDSCAPE_DPKG_SHLIBDEPS)
  add_test(NAME Package.DebianPackageInstallsTheProgram
    COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
            -DOUT=${CMAKE_BINARY_DIR}/package-check -DVERSION=${PROJECT_VERSION}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/check_package.cmake)
  # Stripping, compressing and dpkg-shlibdeps over the whole program take a while.
  set_tests_properties(Package.DebianPackageInstallsTheProgram PROPERTIES
    TIMEOUT 280 RESOURCE_LOCK install-tree)
endif()

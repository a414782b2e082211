# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging folder, as a package build would with
# DESTDIR, and checks that the desktop finds the program, its icon and its files.
file(REMOVE_RECURSE "${STAGE}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${STAGE}" ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install failed: ${result}")
endif()

foreach(file
    usr/bin/fundscape
    usr/bin/fundscape-report
    usr/share/applications/org.fundscape.Fundscape.desktop
    usr/share/icons/hicolor/scalable/apps/org.fundscape.Fundscape.svg)
  if(NOT EXISTS "${STAGE}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

file(READ "${STAGE}/usr/share/applications/org.fundscape.Fundscape.desktop" entry)
foreach(line "Exec=fundscape" "Icon=org.fundscape.Fundscape" "Type=Application")
  string(FIND "${entry}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "desktop entry lacks ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE "${STAGE}")

# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging folder, as a package build would with
# DESTDIR, and checks that the desktop finds the program, its icons, its file
# type and its metadata.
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
    usr/share/metainfo/org.fundscape.Fundscape.metainfo.xml
    usr/share/mime/packages/org.fundscape.Fundscape.xml
    usr/share/icons/hicolor/scalable/apps/org.fundscape.Fundscape.svg
    usr/share/doc/fundscape/copyright)
  if(NOT EXISTS "${STAGE}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The sound module sits where the program looks for it, beside its own folder.
if(NOT EXISTS "${STAGE}/usr/bin/${SOUND_MODULE_DIR}/libfundscape_sound.so")
  message(FATAL_ERROR "the sound module is not at usr/bin/${SOUND_MODULE_DIR}")
endif()

# Each PNG icon is the size its folder names (width and height in the PNG header).
foreach(size 16 32 48 64 128 256)
  set(icon "${STAGE}/usr/share/icons/hicolor/${size}x${size}/apps/org.fundscape.Fundscape.png")
  if(NOT EXISTS "${icon}")
    message(FATAL_ERROR "not installed: ${icon}")
  endif()
  file(READ "${icon}" header OFFSET 16 LIMIT 8 HEX)
  math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" hex "${hex}")
  string(LENGTH "${hex}" digits)
  math(EXPR pad "8 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  if(NOT header STREQUAL "${zeros}${hex}${zeros}${hex}")
    message(FATAL_ERROR "${icon} is not ${size} by ${size}: ${header}")
  endif()
endforeach()

file(GLOB screenshot "${STAGE}/usr/share/fundscape/screenshots/*.png")
if(NOT screenshot)
  message(FATAL_ERROR "the metadata's screenshot is not installed")
endif()

file(READ "${STAGE}/usr/share/applications/org.fundscape.Fundscape.desktop" entry)
foreach(line "Exec=fundscape %f" "Icon=org.fundscape.Fundscape" "Type=Application"
             "MimeType=application/x-fundscape-plan;")
  string(FIND "${entry}" "\n${line}\n" at)
  if(NOT at EQUAL -1)
    continue()
  endif()
  message(FATAL_ERROR "desktop entry lacks ${line}")
endforeach()

file(READ "${STAGE}/usr/share/mime/packages/org.fundscape.Fundscape.xml" mime)
foreach(part "type=\"application/x-fundscape-plan\"" "<glob pattern=\"*.pln\"")
  string(FIND "${mime}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "plan-file type lacks ${part}")
  endif()
endforeach()
# The file manager learns the type from the database built out of that file.
find_program(update_mime update-mime-database)
if(update_mime)
  execute_process(COMMAND "${update_mime}" "${STAGE}/usr/share/mime" RESULT_VARIABLE rc OUTPUT_QUIET)
  file(READ "${STAGE}/usr/share/mime/globs2" globs)
  # Weighted above the default 50, or the shared database's PlanPerfect type,
  # with the same glob, could win.
  if(NOT rc EQUAL 0 OR NOT globs MATCHES "(^|\n)(5[1-9]|[6-9][0-9]):application/x-fundscape-plan:\\*\\.pln\n")
    message(FATAL_ERROR "the MIME database does not give plan files their type:\n${globs}")
  endif()
endif()
file(REMOVE_RECURSE "${STAGE}")

# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from the build tree and checks what dpkg would see:
# the control fields, the run-time dependencies and where every file lands.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${OUT}"
  RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${result}\n${log}")
endif()
file(GLOB debs "${OUT}/fundscape_*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one fundscape_*.deb in ${OUT}, found: ${debs}")
endif()
get_filename_component(name "${debs}" NAME)
if(NOT name MATCHES "^fundscape_${VERSION}_[a-z0-9]+\\.deb$")
  message(FATAL_ERROR "unexpected package file name ${name}")
endif()

function(field key out)
  execute_process(COMMAND dpkg-deb -f "${debs}" ${key} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR value STREQUAL "")
    message(FATAL_ERROR "control field ${key} missing")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

foreach(pair "Package=fundscape" "Version=${VERSION}" "Section=misc" "Priority=optional")
  string(REPLACE "=" ";" kv "${pair}")
  list(GET kv 0 key)
  list(GET kv 1 expected)
  field(${key} value)
  if(NOT value STREQUAL expected)
    message(FATAL_ERROR "${key} is '${value}', expected '${expected}'")
  endif()
endforeach()
# No maintainer scripts: a removal then leaves nothing, not even the package's
# record waiting for a purge.
execute_process(COMMAND dpkg-deb -I "${debs}" OUTPUT_VARIABLE info)
if(info MATCHES "(postinst|postrm|preinst|prerm)")
  message(FATAL_ERROR "the package has maintainer scripts:\n${info}")
endif()
field(Maintainer maintainer)
if(NOT maintainer MATCHES "<[^@> ]+@[^> ]+>$")
  message(FATAL_ERROR "Maintainer '${maintainer}' has no mail address")
endif()
field(Description description)
# A summary line, then the long description in lines short enough to read.
string(FIND "${description}" "\n " long)
string(REPLACE ";" "," flat "${description}")
string(REPLACE "\n" ";" description_lines "${flat}")
list(LENGTH description_lines description_count)
if(long EQUAL -1 OR description_count LESS 3)
  message(FATAL_ERROR "Description has no long part:\n${description}")
endif()
foreach(line ${description_lines})
  string(LENGTH "${line}" length)
  if(length GREATER 80)
    message(FATAL_ERROR "Description line longer than 80 characters: ${line}")
  endif()
endforeach()
field(Depends depends)
# dpkg-shlibdeps found the Qt libraries; the fonts and the icon engine are named.
foreach(dep libqt6widgets6 libqt6multimedia6 libqt6printsupport6 libstdc\\+\\+6 fonts-wine fonts-dejavu-core libqt6svg6)
  if(NOT depends MATCHES "(^|, )${dep}( |,|$)")
    message(FATAL_ERROR "Depends lacks ${dep}: ${depends}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb -c "${debs}" OUTPUT_VARIABLE listing RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c failed")
endif()
set(expected
  ./usr/bin/fundscape
  ./usr/bin/fundscape-report
  ./usr/share/applications/org.fundscape.Fundscape.desktop
  ./usr/share/metainfo/org.fundscape.Fundscape.metainfo.xml
  ./usr/share/mime/packages/org.fundscape.Fundscape.xml
  ./usr/share/icons/hicolor/scalable/apps/org.fundscape.Fundscape.svg
  ./usr/share/fundscape/screenshots/fundscape-main-window.png
  ./usr/share/doc/fundscape/copyright)
foreach(size 16 32 48 64 128 256)
  list(APPEND expected ./usr/share/icons/hicolor/${size}x${size}/apps/org.fundscape.Fundscape.png)
endforeach()
if(NOT listing MATCHES " \\./usr/lib/([^/\n]+/)?fundscape/modules/libfundscape_sound\\.so\n")
  message(FATAL_ERROR "package lacks the sound module:\n${listing}")
endif()
foreach(path ${expected})
  string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${path}")
  if(NOT listing MATCHES " ${pattern}\n")
    message(FATAL_ERROR "package lacks ${path}:\n${listing}")
  endif()
endforeach()
# Files owned by root, nothing outside /usr, no build helper or test.
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
foreach(line ${lines})
  if(NOT line MATCHES "^[-dl][rwxst-]+ root/root ")
    message(FATAL_ERROR "not owned by root: ${line}")
  endif()
  if(NOT line MATCHES " \\./(usr/.*)?$")
    message(FATAL_ERROR "outside /usr: ${line}")
  endif()
  if(line MATCHES "fundscape-render|_tests|_bench|fundscape-sign")
    message(FATAL_ERROR "does not belong in the package: ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE "${OUT}")

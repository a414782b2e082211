# SPDX-License-Identifier: GPL-3.0-or-later
# The built program's command line: help and the version print and end with
# no display; a fault ends with status 2. None of them opens a window, takes
# the home folder's lock or writes a file there.
set(home "${WORK}/home")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${home}")
# Nothing the program might write goes outside the work folder.
set(ENV{FUNDSCAPE_HOME} "${home}")
set(ENV{HOME} "${WORK}")
set(ENV{XDG_CONFIG_HOME} "${WORK}/config")
set(ENV{XDG_DATA_HOME} "${WORK}/data")
set(ENV{XDG_CACHE_HOME} "${WORK}/cache")

function(run expected_status stdout_part stderr_part)
  execute_process(COMMAND "${EXE}" ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
    TIMEOUT 30)
  if(NOT status STREQUAL "${expected_status}")
    message(FATAL_ERROR "fundscape ${ARGN}: status '${status}', expected ${expected_status}\n${out}\n${err}")
  endif()
  string(FIND "${out}" "${stdout_part}" at_out)
  string(FIND "${err}" "${stderr_part}" at_err)
  if(at_out EQUAL -1 OR at_err EQUAL -1)
    message(FATAL_ERROR "fundscape ${ARGN} printed\n${out}\nand on standard error\n${err}")
  endif()
  file(GLOB_RECURSE written LIST_DIRECTORIES true "${WORK}/*")
  if(NOT written STREQUAL "${home}")
    message(FATAL_ERROR "fundscape ${ARGN} wrote ${written}")
  endif()
endfunction()

# No display at all: help and the version must not need one.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
unset(ENV{QT_QPA_PLATFORM})
run(0 "Usage: fundscape [options] [PLAN.pln]" "" --help)
run(0 "Fundscape ${VERSION}\n" "" --version)
run(0 "Usage: fundscape" "" -style fusion -h)
set(ENV{QT_QPA_PLATFORM} offscreen)
run(2 "" "fundscape: Unknown option 'bogus'." --bogus)
run(2 "" "Only one plan file can be opened at start" one.pln two.pln)
# The toolkit's own options are its to take, not faults.
run(2 "" "Unknown option 'bogus'." -style fusion --bogus)
file(REMOVE_RECURSE "${WORK}")

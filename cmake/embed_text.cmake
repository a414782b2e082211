# SPDX-License-Identifier: GPL-3.0-or-later
# fundscape_embed_text(OUTPUT file.cpp NAMESPACE ns SYMBOL name FILE input):
# writes a C++ source defining `extern const char name[]` (the file's bytes and
# a terminating NUL) and `extern const std::size_t nameSize` in namespace ns, so
# the plain core carries data without a Qt resource. Bytes rather than a raw
# string: any content is safe. A changed input re-runs the configure step.
function(fundscape_embed_text)
  cmake_parse_arguments(ARG "" "OUTPUT;NAMESPACE;SYMBOL;FILE" "" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_FILE})
  file(READ ${ARG_FILE} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  # about 16 bytes a line, so the generated file stays readable in an editor
  string(REPEAT "'[^']*'," 16 sixteen)
  string(REGEX REPLACE "(${sixteen})" "\\1\n  " bytes "${bytes}")
  file(CONFIGURE OUTPUT ${ARG_OUTPUT} CONTENT
"// Generated from ${ARG_FILE} by cmake/embed_text.cmake; do not edit.
#include <cstddef>

namespace ${ARG_NAMESPACE} {
extern const char ${ARG_SYMBOL}[];
extern const std::size_t ${ARG_SYMBOL}Size;
const char ${ARG_SYMBOL}[] = {
  ${bytes}'\\0'};
const std::size_t ${ARG_SYMBOL}Size = ${size};
}  // namespace ${ARG_NAMESPACE}
" @ONLY)
endfunction()

# Writes a C++ source that holds the bytes of one file, so the report library
# carries its page assets without reading anything at run time.
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DFUNCTION=Name -P embed_asset.cmake
# The source defines `std::string_view Name()` returning the file's bytes.
if(NOT INPUT OR NOT OUTPUT OR NOT FUNCTION)
  message(FATAL_ERROR "embed_asset.cmake needs INPUT, OUTPUT and FUNCTION")
endif()
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
# Sixty-four bytes per line: first break the hex text into lines, then turn
# every pair of digits into a literal.
string(REGEX REPLACE "(................................................................................................................................)" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated at build time from ${name}; do not edit.
#include <string_view>

namespace {
const unsigned char kBytes[${byte_count} + 1] = {
${bytes}0x00};
}  // namespace

std::string_view ${FUNCTION}() {
  return std::string_view(reinterpret_cast<const char*>(kBytes), ${byte_count});
}
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")

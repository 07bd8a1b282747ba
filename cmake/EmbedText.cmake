# Writes a C++ source whose function returns the bytes of a file unchanged.
#   cmake -DINPUT=file -DOUTPUT=source.cpp -DHEADER=include/path.h -DFUNCTION=ns::name -P EmbedText.cmake
# The bytes go into an array rather than a string literal, which some
# compilers cap at 64 KiB.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REPEAT "0x..," 24 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n" bytes "${bytes}")
string(REGEX MATCH "^(.*)::([^:]+)$" _ "${FUNCTION}")
set(namespace ${CMAKE_MATCH_1})
set(name ${CMAKE_MATCH_2})
file(WRITE ${OUTPUT}.tmp
"// Generated from ${INPUT}; do not edit.
#include \"${HEADER}\"

namespace {
const unsigned char kBytes[${byte_count} + 1] = {
${bytes}0x00};
}  // namespace

namespace ${namespace} {
std::string_view ${name}() {
    return {reinterpret_cast<const char*>(kBytes), ${byte_count}};
}
}  // namespace ${namespace}
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)

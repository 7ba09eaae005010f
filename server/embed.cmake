# Turns a binary file into a C++ source holding its bytes: cmake -DINPUT=… -DOUTPUT=… -DNAME=… -P embed.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" length)
math(EXPR bytes "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," body "${hex}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){32})" "\\1\n" body "${body}")
file(WRITE "${OUTPUT}.tmp"
  "// Made at build time from ${INPUT}; do not edit.\n"
  "#include <string_view>\n"
  "namespace srv {\n"
  "namespace {\n"
  "constexpr char kBytes[] = {\n${body}\n};\n"
  "} // namespace\n"
  "std::string_view ${NAME}() { return { kBytes, ${bytes} }; }\n"
  "} // namespace srv\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)

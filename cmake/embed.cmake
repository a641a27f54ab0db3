# Writes OUT: a C++ table of the named files' bytes (see EmbedResources.cmake).
string(REPLACE "|" ";" names "${NAMES}")
string(REPLACE "|" ";" files "${FILES}")
set(body "")
set(entries "")
set(index 0)
foreach(file IN LISTS files)
  list(GET names ${index} name)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" hexlen)
  math(EXPR size "${hexlen} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(REGEX REPLACE "(('\\\\x..',){16})" "\\1\n    " bytes "${bytes}")
  string(APPEND body "const char kData${index}[] = {\n    ${bytes}'\\0'};\n")
  string(APPEND entries "      {\"${name}\", std::string_view(kData${index}, ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUT}.tmp "// Generated at build time; do not edit.
#include \"gui/resource.h\"

namespace {
${body}}  // namespace

namespace gui {
std::span<const EmbeddedResource> EmbeddedResources() {
  static const EmbeddedResource kTable[] = {
${entries}  };
  return kTable;
}
}  // namespace gui
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)

# Writes OUT, a C++ file holding the text of every catalogue in PO_FILES as a
# raw string, so the catalogues are part of the program (no file to find at
# run time, also in the browser). Run by the build with cmake -P.
set(body "")
set(rows "")
foreach(po IN LISTS PO_FILES)
  get_filename_component(lang "${po}" NAME_WE)
  file(READ "${po}" text)
  string(FIND "${text}" ")po\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${po}: the text )po\" cannot be embedded")
  endif()
  string(APPEND body "const char ${lang}_po[] = R\"po(${text})po\";\n")
  string(APPEND rows "    {\"${lang}\", {${lang}_po, sizeof ${lang}_po - 1}},\n")
endforeach()
file(WRITE "${OUT}.tmp" "// Made by texts/embed_po.cmake from po/*.po; not to be edited.\n#include \"texts/po_sources.h\"\n\nnamespace bram::texts {\n\nnamespace {\n${body}const po_source sources[] = {\n${rows}};\n}\n\nstd::span<const po_source> po_sources() { return sources; }\n\n}\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)

# embed_assets(<target> <table> <root> <name>...)
#
# Compiles the files <root>/<name> into <target> with the assembler's .incbin
# (no generated C arrays, so a megabyte of pictures costs no compile time) and
# gives the target a header <table>.h declaring
#   extern const EmbeddedAssetEntry <table>[N];
# whose entries are (name, bytes, size) in the order given. Names are used
# exactly as given, e.g. "./pictures/cloud-in_love.png".
function(embed_assets target table root)
  set(names ${ARGN})
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${table}")
  set(asm "")
  set(decls "")
  set(entries "")
  set(files "")
  set(index 0)
  foreach(name IN LISTS names)
    string(REGEX REPLACE "^\\./" "" relative "${name}")
    set(file "${root}/${relative}")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "embed_assets: ${file} does not exist")
    endif()
    list(APPEND files "${file}")
    set(sym "${table}_${index}")
    string(APPEND asm "    .global ${sym}\n    .global ${sym}_end\n    .balign 16\n${sym}:\n    .incbin \"${file}\"\n${sym}_end:\n")
    string(APPEND decls "extern \"C\" const unsigned char ${sym}[];\nextern \"C\" const unsigned char ${sym}_end[];\n")
    string(APPEND entries "    {\"${name}\", ${sym}, static_cast<std::size_t>(${sym}_end - ${sym})},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  file(WRITE "${dir}/${table}.S.in"
    "    .section .rodata\n${asm}    .section .note.GNU-stack,\"\",@progbits\n")
  file(WRITE "${dir}/${table}.h.in"
    "#pragma once\n#include \"display.h\"\nextern const EmbeddedAssetEntry ${table}[${index}];\n")
  file(WRITE "${dir}/${table}.cpp.in"
    "#include \"${table}.h\"\n${decls}const EmbeddedAssetEntry ${table}[${index}] = {\n${entries}};\n")
  foreach(ext S h cpp)
    configure_file("${dir}/${table}.${ext}.in" "${dir}/${table}.${ext}" COPYONLY)
  endforeach()
  set_source_files_properties("${dir}/${table}.S" PROPERTIES OBJECT_DEPENDS "${files}")
  target_sources(${target} PRIVATE "${dir}/${table}.S" "${dir}/${table}.cpp")
  target_include_directories(${target} PUBLIC "${dir}")
endfunction()

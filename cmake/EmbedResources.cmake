# survey_embed_resources(<target> NAME <name> FILE <path> [NAME <name> FILE <path>]...)
# Compiles the files into <target> as a table that gui::FindResource searches
# by name, so the executable carries them and reads no file at run time.
set(SURVEY_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/embed.cmake)

function(survey_embed_resources target)
  set(names)
  set(files)
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args kw1 name kw2 file)
    if(NOT kw1 STREQUAL "NAME" OR NOT kw2 STREQUAL "FILE")
      message(FATAL_ERROR "survey_embed_resources: expected NAME <name> FILE <path> pairs")
    endif()
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND names ${name})
    list(APPEND files ${file})
  endwhile()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  string(REPLACE ";" "|" names_arg "${names}")
  string(REPLACE ";" "|" files_arg "${files}")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} "-DNAMES=${names_arg}" "-DFILES=${files_arg}" -DOUT=${out}
            -P ${SURVEY_EMBED_SCRIPT}
    DEPENDS ${files} ${SURVEY_EMBED_SCRIPT}
    COMMENT "Embedding resources into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

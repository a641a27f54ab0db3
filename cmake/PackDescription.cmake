# survey_pack_description(<description> <out> [UNCHECKED]): <out> is the
# window description packed at build time by the program's own reader
# (SURVEY_PACK, tools/pack.cpp), for a page that carries no text reader.
# UNCHECKED packs what the window class would reject, for a test page that
# is to say so.
function(survey_pack_description description out)
  cmake_parse_arguments(PARSE_ARGV 2 arg "UNCHECKED" "" "")
  get_filename_component(description ${description} ABSOLUTE)
  set(flags)
  if(arg_UNCHECKED)
    set(flags --unchecked)
  endif()
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${SURVEY_PACK} ${flags} ${description} ${out}
    DEPENDS ${description} ${SURVEY_PACK} ${SURVEY_DESCRIBE_TARGET}
    COMMENT "Packing ${description} for the page"
    VERBATIM)
endfunction()

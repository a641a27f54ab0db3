# The back ends the program can be built on, SURVEY_BACKENDS. Each lives in
# gui/backends/<name>/: its CMakeLists.txt builds its library, gui_<name>,
# and its module <name>.cmake declares it and holds its hooks. The top level
# includes every module; only the chosen back end's library is built and
# only its hooks run.
#
# survey_backend(<name> PLATFORM <condition>... [BUILD_TOOLS] [PACKED] [OWN_ERROR_OUTPUT])
#   PLATFORM     where it is the default: an if() condition. The default
#                back end is the first in SURVEY_BACKENDS whose condition
#                holds.
#   BUILD_TOOLS  its build runs the build machine's tools (tools/), also
#                when it is cross-built.
#   PACKED       its program carries its description packed at build time,
#                and no text reader.
#   OWN_ERROR_OUTPUT  it writes standard error itself, without the C
#                library's streams.
function(survey_backend name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "BUILD_TOOLS;PACKED;OWN_ERROR_OUTPUT" "" "PLATFORM")
  set_property(GLOBAL PROPERTY SURVEY_BACKEND_${name}_PLATFORM ${arg_PLATFORM})
  foreach(option BUILD_TOOLS PACKED OWN_ERROR_OUTPUT)
    set_property(GLOBAL PROPERTY SURVEY_BACKEND_${name}_${option} ${arg_${option}})
  endforeach()
endfunction()

# survey_backend_default(<out>): the first back end whose platform this is,
# or none.
function(survey_backend_default out)
  foreach(name IN LISTS SURVEY_BACKENDS)
    get_property(platform GLOBAL PROPERTY SURVEY_BACKEND_${name}_PLATFORM)
    if(platform)
      if(${platform})
        set(${out} ${name} PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${out} none PARENT_SCOPE)
endfunction()

# survey_backend_option(<option> <out>): whether the chosen back end was
# declared with <option>.
function(survey_backend_option option out)
  get_property(value GLOBAL PROPERTY SURVEY_BACKEND_${SURVEY_BACKEND}_${option})
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# survey_backend_hook(<hook>): calls the chosen back end's
# survey_<name>_<hook>(), where its module defines one. A hook runs in the
# folder that calls it, as if written there: relative paths,
# CMAKE_CURRENT_SOURCE_DIR and CMAKE_CURRENT_BINARY_DIR are that folder's.
#   program    in src/: the program, the target `survey`
#   release    at the top, after src/: what is built around the program
#   probe      in tests/contract: the contract cases on the back end
#   e2e        in tests/e2e: the program end to end
#   hardening  in tests/hardening: the checks, through
#              survey_hardening_checks (tests/hardening)
#   soak       in tests/soak: long runs and ways out
#   audit      in tests/audit: what the program touches
#   exe        in tests/exe: the exe's own inspection
#   bench      in bench/: the program without its window icon
function(survey_backend_hook hook)
  if(COMMAND survey_${SURVEY_BACKEND}_${hook})
    cmake_language(CALL survey_${SURVEY_BACKEND}_${hook})
  endif()
endfunction()

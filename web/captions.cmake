# Writes OUT: the captions of the controls in the window description
# DESCRIPTION that are drawn in a face of their own, one a line: the text the
# page's font subset must draw. TOOL (survey_describe) reads the description
# with the program's own reader, so what the page is built from is what the
# program reads, and a description it rejects fails the build with its
# message.

# The tool's message goes to standard error as it is, line and column
# first.
execute_process(COMMAND ${TOOL} ${DESCRIPTION} OUTPUT_VARIABLE json COMMAND_ERROR_IS_FATAL ANY)
set(text "")
string(JSON count LENGTH "${json}" controls)
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON face GET "${json}" controls ${index} font face)
    if(NOT face STREQUAL "")
      string(JSON caption GET "${json}" controls ${index} caption)
      string(APPEND text "${caption}\n")
    endif()
  endforeach()
endif()
if(text STREQUAL "")
  message(FATAL_ERROR "${DESCRIPTION}: no caption in a face of its own")
endif()
file(WRITE ${OUT} "${text}")

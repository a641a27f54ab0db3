# Writes OUT: every caption of the window description DESCRIPTION, one a
# line, for the font subset.
file(STRINGS ${DESCRIPTION} lines REGEX "^ *Caption *= *'")
set(text "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^ *Caption *= *'(.*)' *$" "\\1" caption "${line}")
  string(REPLACE "''" "'" caption "${caption}")
  string(APPEND text "${caption}\n")
endforeach()
if(text STREQUAL "")
  message(FATAL_ERROR "${DESCRIPTION}: no Caption found")
endif()
file(WRITE ${OUT} "${text}")

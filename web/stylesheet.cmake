# Writes OUT, the stylesheet IN without its comments and layout whitespace:
# the page is weighed as served. @DEFAULT_FONT_SIZE@ becomes the size the
# web back end draws the system's font at, as FONTS (web_font.h) says it.
file(READ ${FONTS} fonts)
if(NOT fonts MATCHES "kDefaultFontSize = ([0-9]+);")
  message(FATAL_ERROR "${FONTS}: no kDefaultFontSize")
endif()
file(READ ${IN} css)
string(REPLACE "@DEFAULT_FONT_SIZE@" "${CMAKE_MATCH_1}" css "${css}")
string(REGEX REPLACE "/\\*[^*]*\\*+([^/*][^*]*\\*+)*/" "" css "${css}")
string(REGEX REPLACE "[ \t\r\n]+" " " css "${css}")
string(REGEX REPLACE " ?([{};:,>]) ?" "\\1" css "${css}")
string(REPLACE ";}" "}" css "${css}")
string(STRIP "${css}" css)
file(WRITE ${OUT} "${css}\n")

# Writes OUT from TEMPLATE with the font file FONT (format FORMAT) inlined as
# a data: URL, so the page loads it without a request of its own, from a file
# as well as over HTTP. Comments and layout whitespace are left out: the page
# is weighed as served.
execute_process(COMMAND ${BASE64} -w0 ${FONT} OUTPUT_VARIABLE FONT_BASE64 RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${FONT}: cannot encode it")
endif()
set(FONT_FORMAT ${FORMAT})
file(READ ${TEMPLATE} css)
string(REGEX REPLACE "/\\*[^*]*\\*+([^/*][^*]*\\*+)*/" "" css "${css}")
string(REGEX REPLACE "[ \t\r\n]+" " " css "${css}")
string(REGEX REPLACE " ?([{};:,>]) ?" "\\1" css "${css}")
string(REPLACE ";}" "}" css "${css}")
string(STRIP "${css}" css)
string(CONFIGURE "${css}" css @ONLY)
file(WRITE ${OUT}
     "/* Liberation Sans Narrow, subset: see LiberationSansNarrow-LICENSE.txt */\n${css}\n")

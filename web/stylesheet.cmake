# Writes OUT from TEMPLATE with the font file FONT (format FORMAT) inlined as
# a data: URL, so the page loads it without a request of its own, from a file
# as well as over HTTP.
execute_process(COMMAND ${BASE64} -w0 ${FONT} OUTPUT_VARIABLE FONT_BASE64 RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${FONT}: cannot encode it")
endif()
set(FONT_FORMAT ${FORMAT})
configure_file(${TEMPLATE} ${OUT} @ONLY)

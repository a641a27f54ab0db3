# Writes OUT: the script JS with the WebAssembly WASM in front of it,
# gzip-compressed and base64-encoded as the variable surveyWasm that
# web_pre.js unpacks with the module INFLATE (base64 in surveyInflate), the
# whole minified. All of it runs once the page has drawn the window written
# ahead of the program (web_gap.js), at once on a page without one. COMPRESS is the gzip compressor's
# command line, MINIFY the minifier's (reading a file, writing standard output).
execute_process(COMMAND ${COMPRESS} ${WASM} OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${WASM}: cannot compress it")
endif()
execute_process(COMMAND ${BASE64} -w0 ${OUT}.gz OUTPUT_VARIABLE packed RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OUT}.gz: cannot encode it")
endif()
file(REMOVE ${OUT}.gz)
execute_process(COMMAND ${BASE64} -w0 ${INFLATE} OUTPUT_VARIABLE inflate RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${INFLATE}: cannot encode it")
endif()
file(READ ${JS} script)
file(WRITE ${OUT}.tmp "(window.surveyGap?window.surveyGap.run:function(start){start()})(function(){\n\
var surveyWasm=\"${packed}\",surveyInflate=\"${inflate}\";\n${script}\n});\n")
execute_process(COMMAND ${MINIFY} ${OUT}.tmp OUTPUT_FILE ${OUT}.min RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${JS}: cannot minify it")
endif()
file(REMOVE ${OUT}.tmp)
file(RENAME ${OUT}.min ${OUT})

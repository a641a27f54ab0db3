# Writes OUT, the script JS minified, and beside it OUT.wasm64, the
# WebAssembly WASM gzip-compressed and base64-encoded, which the page holds
# as a data block for web_pre.js to unpack: text the script engine never
# has to parse. The script runs once the page has drawn the window written
# ahead of the program (web_gap.js), at once on a page without one:
# unpacking and compiling earlier holds that first frame back. COMPRESS is
# the gzip compressor's command line, MINIFY the minifier's (reading a
# file, writing standard output).
execute_process(COMMAND ${COMPRESS} ${WASM} OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${WASM}: cannot compress it")
endif()
execute_process(COMMAND ${BASE64} -w0 ${OUT}.gz OUTPUT_FILE ${OUT}.wasm64 RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OUT}.gz: cannot encode it")
endif()
file(REMOVE ${OUT}.gz)
file(READ ${JS} script)
file(WRITE ${OUT}.tmp "(window.surveyGap?window.surveyGap.run:function(start){start()})(function(){\n${script}\n});\n")
execute_process(COMMAND ${MINIFY} ${OUT}.tmp OUTPUT_FILE ${OUT}.min RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${JS}: cannot minify it")
endif()
file(REMOVE ${OUT}.tmp)
file(RENAME ${OUT}.min ${OUT})

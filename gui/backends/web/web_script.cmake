# Writes OUT: the script JS with the WebAssembly WASM in front of it,
# gzip-compressed and base64-encoded as the variable surveyWasm that
# web_pre.js unpacks. COMPRESS is the gzip compressor's command line.
execute_process(COMMAND ${COMPRESS} ${WASM} OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${WASM}: cannot compress it")
endif()
execute_process(COMMAND ${BASE64} -w0 ${OUT}.gz OUTPUT_VARIABLE packed RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OUT}.gz: cannot encode it")
endif()
file(REMOVE ${OUT}.gz)
file(READ ${JS} script)
file(WRITE ${OUT}.tmp "var surveyWasm=\"${packed}\";\n${script}")
file(RENAME ${OUT}.tmp ${OUT})

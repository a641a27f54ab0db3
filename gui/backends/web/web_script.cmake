# Writes OUT, the script JS minified, and beside it OUT.wasm64, the
# WebAssembly WASM gzip-compressed and base64-encoded, which the page holds
# as a data block: text the script engine never has to parse; and OUT.wasm,
# the same WebAssembly as a file of the site, for a browser that cannot
# unpack gzip itself. Without WASM (a program built as JavaScript, with
# -sWASM=0) only OUT is written. The page's own script (web_gap.js)
# compiles the WebAssembly and runs the script once the page has drawn the
# window written ahead of the program. INLINE is the command line that
# inlines small functions into their callers in place (each function the
# start calls is compiled when first called, on the main thread), COMPRESS
# the gzip compressor's, MINIFY the minifier's (reading a file, writing
# standard output).
if(WASM)
  execute_process(COMMAND ${INLINE} ${WASM} -o ${OUT}.wasm RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${WASM}: cannot inline its small functions")
  endif()
  execute_process(COMMAND ${COMPRESS} ${OUT}.wasm OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${WASM}: cannot compress it")
  endif()
  execute_process(COMMAND ${BASE64} -w0 ${OUT}.gz OUTPUT_FILE ${OUT}.wasm64 RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OUT}.gz: cannot encode it")
  endif()
  file(REMOVE ${OUT}.gz)
endif()
file(READ ${JS} script)
# The script hands the program to the page's own script, which starts it
# with Module.wasm, the compiled module, once it may start.
file(WRITE ${OUT}.tmp "surveyGap.program(function(Module){\n${script}\n});\n")
execute_process(COMMAND ${MINIFY} ${OUT}.tmp OUTPUT_VARIABLE minified RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${JS}: cannot minify it")
endif()
file(REMOVE ${OUT}.tmp)
# Nearly all of the script runs at the start: compiled in one go with it
# (a hint Chromium takes), nothing of it is parsed twice.
file(WRITE ${OUT} "//# allFunctionsCalledOnLoad\n${minified}")

# Writes OUT, the window description DESCRIPTION as the program's own reader
# reads it, in survey_describe's JSON (TOOL): what the page's head says of
# the window is what the program shows. A description the reader rejects
# fails the build with its message, line and column first.
execute_process(COMMAND ${TOOL} ${DESCRIPTION} OUTPUT_FILE ${OUT}.tmp COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${OUT}.tmp ${OUT})

# Writes OUT, the stylesheet IN without its comments and layout whitespace:
# the page is weighed as served.
file(READ ${IN} css)
string(REGEX REPLACE "/\\*[^*]*\\*+([^/*][^*]*\\*+)*/" "" css "${css}")
string(REGEX REPLACE "[ \t\r\n]+" " " css "${css}")
string(REGEX REPLACE " ?([{};:,>]) ?" "\\1" css "${css}")
string(REPLACE ";}" "}" css "${css}")
string(STRIP "${css}" css)
file(WRITE ${OUT} "${css}\n")

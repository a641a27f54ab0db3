# The same sources give the same bytes wherever and whenever they are built:
# no build folder and no time of building end up in a binary. Time stamps
# that must exist (package members) come from SOURCE_DATE_EPOCH, the time of
# the last commit (packaging/source-date-epoch.cmake.in, scripts/release).
if(MSVC)
  return()
endif()

# Later maps are tried first: the build folder may lie inside the sources.
# Compilers only: windres takes no such option.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
                    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")

if(MINGW)
  add_link_options(-Wl,--no-insert-timestamp)
endif()

# What Debian's hardening=+all gives a program, for every target of the
# build: the peers in bench/ get it too, so start-up comparisons stay like for
# like. Sanitizer and fuzzing builds bring their own checks and skip it.
option(SURVEY_HARDEN "Build hardened binaries (PIE, RELRO, stack protector, fortify, CET; ASLR and DEP for PE)" ON)

# WebAssembly has none of these: its memory safety is the browser's sandbox.
if(NOT SURVEY_HARDEN OR SURVEY_SANITIZE OR SURVEY_FUZZ OR MSVC OR EMSCRIPTEN)
  return()
endif()

if(MINGW)
  # ASLR needs the base relocations, which a stripped exe would lose
  # without --enable-reloc-section.
  add_link_options(-Wl,--dynamicbase -Wl,--enable-reloc-section -Wl,--nxcompat -Wl,--tsaware)
  return()
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES C CXX)

set(compilers "$<COMPILE_LANGUAGE:C,CXX>")
foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection -Wformat
             -Werror=format-security)
  add_compile_options("$<${compilers}:${flag}>")
endforeach()
# Fortification works through the optimiser; an unoptimised build would only
# warn that it is off.
set(optimised "$<AND:${compilers},$<NOT:$<CONFIG:Debug>>>")
add_compile_options("$<${optimised}:-U_FORTIFY_SOURCE>" "$<${optimised}:-D_FORTIFY_SOURCE=2>")
add_link_options(-Wl,-z,relro -Wl,-z,now)

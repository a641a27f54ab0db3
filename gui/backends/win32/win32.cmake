# The Win32 back end: the Windows exe, cross-built with mingw-w64, and its
# tests under Wine. Hooks: see cmake/Backends.cmake.
survey_backend(win32 PLATFORM WIN32)

# Whether the exe's tests can run here: under Wine, on an X server of
# their own.
function(survey_win32_wine_runs out)
  find_program(SURVEY_WINE wine)
  find_program(SURVEY_XVFB Xvfb)
  if(NOT CMAKE_HOST_WIN32 AND SURVEY_WINE AND SURVEY_XVFB)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# A client of the exe's tests: a Win32 program with a wide-character main.
function(survey_win32_client target)
  add_executable(${target} ${ARGN})
  if(MINGW)
    target_link_options(${target} PRIVATE -municode)
  endif()
endfunction()

function(survey_win32_program)
  add_executable(survey WIN32 main.cpp)
  # Icon, manifest and the stored description travel as resources of the exe.
  target_sources(survey PRIVATE $<TARGET_OBJECTS:survey_resources>)
  target_link_libraries(survey PRIVATE survey_form gui_win32 survey_warnings)
  if(MINGW)
    target_link_options(survey PRIVATE $<$<NOT:$<CONFIG:Debug>>:-s>)
  endif()
  install(TARGETS survey RUNTIME DESTINATION bin)
endfunction()

function(survey_win32_probe)
  add_executable(contract_probe native_probe.cpp display_view.cpp win32_view.cpp)
  target_link_libraries(contract_probe PRIVATE contract_cases gui_win32 oleacc ole32 survey_warnings)
  survey_win32_wine_runs(wine_runs)
  if(wine_runs)
    # As the display reports it, and with a work area beside and below
    # panels; one prefix for both, one run at a time.
    set(runner ${CMAKE_CURRENT_SOURCE_DIR}/run_wine_probe.py --probe $<TARGET_FILE:contract_probe>
               --work ${CMAKE_CURRENT_BINARY_DIR})
    add_test(NAME contract.win32 COMMAND ${SURVEY_HOST_PYTHON} ${runner})
    add_test(NAME contract.win32.panels COMMAND ${SURVEY_HOST_PYTHON} ${runner} --work-area 640,32,384,736)
    set_tests_properties(contract.win32 contract.win32.panels PROPERTIES
      RESOURCE_LOCK contract_wine_prefix TIMEOUT 240)
    # With the prefix's text at 144 dpi, in a prefix of its own.
    add_test(NAME contract.win32.scaled COMMAND ${SURVEY_HOST_PYTHON} ${runner} --dpi 144)
    set_tests_properties(contract.win32.scaled PROPERTIES ENVIRONMENT SURVEY_CONTRACT_TEXT_SCALE=1.5 TIMEOUT 240)
  endif()
endfunction()

function(survey_win32_e2e)
  add_subdirectory(wine)
endfunction()

function(survey_win32_exe)
  find_program(SURVEY_HOST_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
  add_test(NAME exe.inspect
    COMMAND ${SURVEY_HOST_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/inspect_exe.py $<TARGET_FILE:survey>
            --version ${PROJECT_VERSION})
  # Defined in tests/e2e/wine, which every win32 build configures.
  add_test(NAME exe.inspect_rejects_bare_exe
    COMMAND ${SURVEY_HOST_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/expect_rejection.py
            ${CMAKE_CURRENT_SOURCE_DIR}/inspect_exe.py $<TARGET_FILE:survey_e2e_client>)
endfunction()

function(survey_win32_hardening)
  survey_hardening_checks(${CMAKE_CURRENT_SOURCE_DIR}/pe_hardening.py
    dynamicbase,relocations,nxcompat,tsaware,no-writable-code)
  target_link_options(unhardened PRIVATE -Wl,--disable-dynamicbase -Wl,--disable-reloc-section
                                         -Wl,--disable-nxcompat -Wl,--disable-tsaware)
endfunction()

function(survey_win32_bench)
  enable_language(RC)
  add_executable(survey_no_icon WIN32 ${PROJECT_SOURCE_DIR}/src/main.cpp variants/no_icon.rc)
  set_source_files_properties(variants/no_icon.rc PROPERTIES
    INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/resources;${PROJECT_SOURCE_DIR}/src"
    OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/resources/survey.manifest;${PROJECT_SOURCE_DIR}/src/unit1.lfm")
  target_link_libraries(survey_no_icon PRIVATE survey_form gui_win32 survey_warnings)
  target_link_options(survey_no_icon PRIVATE -s)
endfunction()

function(survey_win32_soak)
  # The soak client drives the exe through the end-to-end client's helpers.
  survey_win32_client(survey_wine_soak wine/wine_soak.cpp)
  target_link_libraries(survey_wine_soak PRIVATE wine_automation psapi survey_warnings)

  survey_win32_wine_runs(wine_runs)
  if(wine_runs)
    add_test(NAME soak.wine_entries
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine/wine_soak.py --exe $<TARGET_FILE:survey>
                     --client $<TARGET_FILE:survey_wine_soak> --entries 300 --keys 300
                     --work ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(soak.wine_entries PROPERTIES TIMEOUT 400)
  endif()
endfunction()

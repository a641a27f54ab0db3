# The web back end: the program as WebAssembly in its page (web/), tested
# in Chromium, Firefox and WebKit. Its build packs the description and
# writes the page's first frame with the build machine's tools. Hooks: see
# cmake/Backends.cmake.
survey_backend(web PLATFORM EMSCRIPTEN BUILD_TOOLS PACKED OWN_ERROR_OUTPUT)

function(survey_web_program)
  # The script with its WebAssembly inside that web/ puts into the page.
  add_executable(survey main.cpp)
  # Packed by the build machine's reader: the page carries none.
  set(packed ${CMAKE_CURRENT_BINARY_DIR}/unit1.lfm.packed)
  survey_pack_description(unit1.lfm ${packed})
  survey_embed_resources(survey NAME TFORM1 FILE ${packed})
  target_link_libraries(survey PRIVATE survey_form gui_web_page survey_warnings)
  survey_web_script(survey ${CMAKE_CURRENT_BINARY_DIR}/survey.page.js)
  # The same program as JavaScript alone, for a browser without
  # WebAssembly; no other browser fetches it.
  add_executable(survey_nowasm main.cpp)
  survey_embed_resources(survey_nowasm NAME TFORM1 FILE ${packed})
  target_link_libraries(survey_nowasm PRIVATE survey_form gui_web_page survey_warnings)
  # Its memory's first bytes inside it: one file, as the page fetches it.
  target_link_options(survey_nowasm PRIVATE -sWASM=0 --memory-init-file 0)
  survey_web_script(survey_nowasm ${CMAKE_CURRENT_BINARY_DIR}/survey-nowasm.js SCRIPT_ONLY)
endfunction()

function(survey_web_release)
  add_subdirectory(web)
endfunction()

function(survey_web_probe)
  # The probe waits for the browser driver to carry out each action with
  # real input; Asyncify lets it sleep meanwhile while the page handles
  # its events. Its page is the real one, around the probe's script.
  add_executable(contract_probe native_probe.cpp web_view.cpp)
  target_link_libraries(contract_probe PRIVATE contract_cases gui_web survey_warnings)
  # The page's program is built without exceptions (see CMakePresets.json);
  # the cases report a broken expectation by throwing.
  target_compile_options(contract_cases PRIVATE -fexceptions)
  target_compile_options(contract_probe PRIVATE -fexceptions)
  target_link_options(contract_probe PRIVATE -fexceptions)
  set(view_js ${CMAKE_CURRENT_SOURCE_DIR}/web_view.js)
  set(view_pre_js ${CMAKE_CURRENT_SOURCE_DIR}/web_view_pre.js)
  target_link_options(contract_probe PRIVATE -sASYNCIFY "--js-library=${view_js}" "--pre-js=${view_pre_js}"
    "-sINCOMING_MODULE_JS_API=[instantiateWasm,postRun,quit]")
  set_property(TARGET contract_probe APPEND PROPERTY LINK_DEPENDS ${view_js} ${view_pre_js})
  set(probe_site ${CMAKE_CURRENT_BINARY_DIR}/site)
  survey_web_script(contract_probe ${CMAKE_CURRENT_BINARY_DIR}/contract_probe.page.js)
  survey_web_page(contract_page contract_probe ${probe_site})
  foreach(engine chromium firefox webkit)
    add_test(NAME contract.web.${engine}
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run_web_probe.mjs --engine ${engine} --site ${probe_site})
  endforeach()
  # Two processors each: a browser and its driver; WebKit brings an X
  # server too.
  set_tests_properties(contract.web.chromium contract.web.firefox contract.web.webkit PROPERTIES
    FIXTURES_REQUIRED web_driver PROCESSORS 2 TIMEOUT 240)
endfunction()

function(survey_web_e2e)
  add_subdirectory(web)
endfunction()

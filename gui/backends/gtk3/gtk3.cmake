# The GTK3 back end: the Linux program, its Debian package, and its tests
# on private X and Wayland displays. Hooks: see cmake/Backends.cmake.
survey_backend(gtk3 PLATFORM UNIX)

function(survey_gtk3_program)
  add_executable(survey main.cpp)
  # The window icon comes from the same icon file as the exe's: its small
  # entries are plain bitmaps, read without an image decoder.
  survey_embed_resources(survey NAME TFORM1 FILE unit1.lfm
                         NAME MAINICON FILE ${PROJECT_SOURCE_DIR}/resources/survey.ico)
  target_link_libraries(survey PRIVATE survey_form gui_gtk3 survey_warnings)
  survey_link_cxx_runtime_statically(survey)
  # A name of its own among the other packages' programs; installed where
  # Debian keeps games.
  set_target_properties(survey PROPERTIES OUTPUT_NAME tavrendo-survey)
  install(TARGETS survey RUNTIME DESTINATION games)
endfunction()

function(survey_gtk3_release)
  add_subdirectory(packaging)
endfunction()

function(survey_gtk3_probe)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(CONTRACT_X11 REQUIRED IMPORTED_TARGET gtk+-3.0 x11 xtst)
  add_executable(contract_probe native_probe.cpp display_view.cpp gtk3_view.cpp)
  survey_embed_resources(contract_probe NAME MAINICON FILE ${PROJECT_SOURCE_DIR}/resources/survey.ico)
  target_link_libraries(contract_probe PRIVATE contract_cases gui_gtk3 PkgConfig::CONTRACT_X11 survey_warnings)
  # On the display as Xvfb reports it, and with a work area that starts
  # beside a left panel and below a top one.
  set(runner ${CMAKE_CURRENT_SOURCE_DIR}/run_gtk3_probe.py --probe $<TARGET_FILE:contract_probe>)
  add_test(NAME contract.gtk3 COMMAND ${SURVEY_HOST_PYTHON} ${runner})
  add_test(NAME contract.gtk3.panels COMMAND ${SURVEY_HOST_PYTHON} ${runner} --work-area 640,32,640,992)
  # With the system's text scaled to 144 dpi.
  add_test(NAME contract.gtk3.scaled COMMAND ${SURVEY_HOST_PYTHON} ${runner})
  set_tests_properties(contract.gtk3.scaled PROPERTIES
    ENVIRONMENT "GDK_DPI_SCALE=1.5;SURVEY_CONTRACT_TEXT_SCALE=1.5")
  set_tests_properties(contract.gtk3 contract.gtk3.panels contract.gtk3.scaled PROPERTIES TIMEOUT 90)
endfunction()

function(survey_gtk3_e2e)
  add_subdirectory(gtk3)
endfunction()

function(survey_gtk3_hardening)
  # The parts of the C++ runtime linked in statically are Debian's, not ours.
  foreach(archive libstdc++.a libgcc.a libgcc_eh.a)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${archive} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND runtime --runtime ${path})
  endforeach()
  survey_hardening_checks(${CMAKE_CURRENT_SOURCE_DIR}/elf_hardening.py
    pie,relro,bindnow,stack-protector,fortify,noexecstack,stack-clash,cf-protection ${runtime})
  target_compile_options(unhardened PRIVATE -fno-pie -fno-stack-protector -fno-stack-clash-protection
                                            -fcf-protection=none "SHELL:-U _FORTIFY_SOURCE")
  target_link_options(unhardened PRIVATE -no-pie -Wl,-z,norelro -Wl,-z,lazy -Wl,-z,execstack)
endfunction()

function(survey_gtk3_bench)
  add_executable(survey_no_icon ${PROJECT_SOURCE_DIR}/src/main.cpp)
  survey_embed_resources(survey_no_icon NAME TFORM1 FILE ${PROJECT_SOURCE_DIR}/src/unit1.lfm)
  target_link_libraries(survey_no_icon PRIVATE survey_form gui_gtk3 survey_warnings)
  survey_link_cxx_runtime_statically(survey_no_icon)
endfunction()

function(survey_gtk3_soak)
  add_test(NAME soak.entries
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/soak.py --survey $<TARGET_FILE:survey>
                   --entries 300 --keys 300)
  set_tests_properties(soak.entries PROPERTIES TIMEOUT 300)
  add_test(NAME soak.close_paths
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/close_paths.py --survey $<TARGET_FILE:survey>)
  set_tests_properties(soak.close_paths PROPERTIES TIMEOUT 300)
endfunction()

function(survey_gtk3_audit)
  add_test(NAME audit.touches
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/audit.py --survey $<TARGET_FILE:survey>
                   --log ${CMAKE_CURRENT_BINARY_DIR}/trace)
  set_tests_properties(audit.touches PROPERTIES TIMEOUT 180)
endfunction()

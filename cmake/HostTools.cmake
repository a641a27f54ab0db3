# The build's tools for a cross build: this project configured once more for
# the build machine, with its own compiler and no back end, building only the
# tools. Sets SURVEY_DESCRIBE, SURVEY_PRERENDER and SURVEY_PACK (the
# programs) and SURVEY_DESCRIBE_TARGET (what to depend on for any).
include(ExternalProject)
set(host_dir ${PROJECT_BINARY_DIR}/host)
set(SURVEY_DESCRIBE ${host_dir}/tools/survey_describe)
set(SURVEY_PRERENDER ${host_dir}/tools/survey_prerender)
set(SURVEY_PACK ${host_dir}/tools/survey_pack)
set(SURVEY_DESCRIBE_TARGET survey_host_tools)
ExternalProject_Add(survey_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${host_dir}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DSURVEY_BACKEND=none -DSURVEY_TESTS=OFF
             -DSURVEY_WERROR=${SURVEY_WERROR}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target survey_describe survey_prerender survey_pack
  BUILD_BYPRODUCTS ${SURVEY_DESCRIBE} ${SURVEY_PRERENDER} ${SURVEY_PACK}
  # Its sources are this project's: the nested build decides what is stale.
  BUILD_ALWAYS TRUE
  INSTALL_COMMAND ""
  USES_TERMINAL_BUILD TRUE)

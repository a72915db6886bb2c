# One helper per kind of target, so every library is built the same way.

# korvane_add_library(NAME <target> [SOURCES ...] [GLOB] [DEPENDS ...] [PRIVATE_DEPENDS ...])
#   A shared library with hidden symbols (KORVANE_API marks what is exported) that
#   must resolve every symbol at link time. GLOB adds every *.cpp of the directory.
function(korvane_add_library)
  cmake_parse_arguments(ARG "GLOB" "NAME" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "korvane_add_library: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ARG_NAME)
    message(FATAL_ERROR "korvane_add_library: NAME is required")
  endif()
  set(sources ${ARG_SOURCES})
  if(ARG_GLOB)
    file(GLOB globbed CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(APPEND sources ${globbed})
  endif()
  add_library(${ARG_NAME} SHARED ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  set_target_properties(${ARG_NAME} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(NOT KORVANE_SANITIZE AND NOT KORVANE_SANITIZE_THREAD)
    target_link_options(${ARG_NAME} PRIVATE -Wl,--no-undefined)
  endif()
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
  korvane_speed_up(${ARG_NAME} library)
endfunction()

# korvane_add_tests(NAME <executable> [SOURCES ...] [DEPENDS ...] [BOTH_BACKENDS] [OWN_MAIN])
#   One GoogleTest executable per library directory, from tests/*.cpp unless
#   SOURCES are given; its cases are registered with ctest. Tests run in their own
#   directory with KORVANE_HOME pointing there, so nothing touches the user's home.
#   OWN_MAIN: the sources bring their own main (e.g. to start an application first).
#   The directory's tests/data is linked into the build as test-data/<dir>, where
#   foundation/tests/test_data.h finds it beside the executable: no absolute path
#   enters a compile command, so every clone of the tree shares the compiler cache.
#   BOTH_BACKENDS registers the cases a second time, prefixed "postgresql.", to
#   run with KORVANE_TEST_BACKEND=postgresql on the throw-away cluster that the
#   postgresql_cluster fixture starts (platform/ado/testing).
function(korvane_add_tests)
  cmake_parse_arguments(ARG "BOTH_BACKENDS;OWN_MAIN" "NAME" "SOURCES;DEPENDS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "korvane_add_tests: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT KORVANE_BUILD_TESTS)
    return()
  endif()
  set(sources ${ARG_SOURCES})
  if(NOT sources)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  endif()
  add_executable(${ARG_NAME} ${sources})
  if(ARG_OWN_MAIN)
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  file(RELATIVE_PATH data_name ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/data)
    get_filename_component(link_parent ${CMAKE_BINARY_DIR}/test-data/${data_name} DIRECTORY)
    file(MAKE_DIRECTORY ${link_parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/tests/data ${CMAKE_BINARY_DIR}/test-data/${data_name} SYMBOLIC)
  endif()
  target_compile_definitions(${ARG_NAME} PRIVATE KORVANE_TEST_DATA_NAME="${data_name}")
  if(ARG_OWN_MAIN)
    # The Qt tests (their own main starts the application) are built -fPIC as
    # Qt asks, which the shared -fPIE test header cannot serve.
    target_compile_options(${ARG_NAME} PRIVATE ${KORVANE_TEST_COMPILE_OPTIONS})
  else()
    korvane_speed_up(${ARG_NAME} test)
  endif()
  set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.work)
  file(MAKE_DIRECTORY ${workdir})
  gtest_discover_tests(${ARG_NAME}
    WORKING_DIRECTORY ${workdir}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "KORVANE_HOME=${workdir}/home")
  if(ARG_BOTH_BACKENDS)
    target_link_libraries(${ARG_NAME} PRIVATE KorAdoTesting)
    set(pgworkdir ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.postgresql.work)
    file(MAKE_DIRECTORY ${pgworkdir})
    gtest_discover_tests(${ARG_NAME}
      TEST_PREFIX "postgresql."
      TEST_LIST ${ARG_NAME}_postgresql_TESTS
      WORKING_DIRECTORY ${pgworkdir}
      DISCOVERY_TIMEOUT 120
      PROPERTIES FIXTURES_REQUIRED postgresql_cluster)
    # Several environment settings cannot pass through the discovery's
    # PROPERTIES; a script that ctest reads after the discovered cases sets them.
    set(environment "KORVANE_HOME=${pgworkdir}/home;KORVANE_TEST_BACKEND=postgresql;KORVANE_TEST_POSTGRESQL_STATE=${KORVANE_POSTGRESQL_STATE}")
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_postgresql_environment.cmake)
    file(WRITE ${script}
         "if(${ARG_NAME}_postgresql_TESTS)\n  set_tests_properties(\${${ARG_NAME}_postgresql_TESTS} PROPERTIES ENVIRONMENT \"${environment}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()

# korvane_generate(TARGET <target> OUTPUTS <file>... COMMAND <command>...
#                  [DEPENDS <file>...] [COMMENT <text>])
#   Every generator runs the same way: at build time, from its inputs (DEPENDS,
#   which should name the generator's own files too), into files of the build's
#   generated/ tree that join the target's sources. COMMAND is the whole command,
#   e.g. Python3::Interpreter <script> ... or ${CMAKE_COMMAND} -D... -P <script>;
#   a generator that fails stops the build with its message.
function(korvane_generate)
  cmake_parse_arguments(ARG "" "TARGET;COMMENT" "OUTPUTS;COMMAND;DEPENDS" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS OR NOT ARG_TARGET OR NOT ARG_OUTPUTS OR NOT ARG_COMMAND)
    message(FATAL_ERROR "korvane_generate: TARGET, OUTPUTS and COMMAND are required (${ARG_UNPARSED_ARGUMENTS})")
  endif()
  if(NOT ARG_COMMENT)
    set(ARG_COMMENT "Generating ${ARG_OUTPUTS}")
  endif()
  add_custom_command(
    OUTPUT ${ARG_OUTPUTS}
    COMMAND ${ARG_COMMAND}
    DEPENDS ${ARG_DEPENDS}
    COMMENT "${ARG_COMMENT}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${ARG_OUTPUTS})
endfunction()

# korvane_embed_text(TARGET <target> TEMPLATE <file.in> INPUT <file> OUTPUT <file>
#                    VARIABLE <name>)
#   A template whose @VARIABLE@ takes the whole text of INPUT, written at build time.
function(korvane_embed_text)
  cmake_parse_arguments(ARG "" "TARGET;TEMPLATE;INPUT;OUTPUT;VARIABLE" "" ${ARGN})
  file(RELATIVE_PATH input_name ${CMAKE_SOURCE_DIR} ${ARG_INPUT})
  korvane_generate(TARGET ${ARG_TARGET} OUTPUTS ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${ARG_TEMPLATE} -DINPUT=${ARG_INPUT}
            -DOUTPUT=${ARG_OUTPUT} -DVARIABLE=${ARG_VARIABLE}
            -P ${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake
    DEPENDS ${ARG_TEMPLATE} ${ARG_INPUT} ${CMAKE_SOURCE_DIR}/cmake/embed_text.cmake
    COMMENT "Embedding ${input_name}")
endfunction()

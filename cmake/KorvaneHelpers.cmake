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
  if(NOT KORVANE_SANITIZE)
    target_link_options(${ARG_NAME} PRIVATE -Wl,--no-undefined)
  endif()
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
endfunction()

# korvane_add_tests(NAME <executable> [SOURCES ...] [DEPENDS ...] [OWN_MAIN])
#   One GoogleTest executable per library directory, from tests/*.cpp unless
#   SOURCES are given; its cases are registered with ctest. Tests run in their own
#   directory with KORVANE_HOME pointing there, so nothing touches the user's home.
#   OWN_MAIN: the sources bring their own main (e.g. to start an application first).
function(korvane_add_tests)
  cmake_parse_arguments(ARG "OWN_MAIN" "NAME" "SOURCES;DEPENDS" ${ARGN})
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
  target_compile_definitions(${ARG_NAME} PRIVATE
    KORVANE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.work)
  file(MAKE_DIRECTORY ${workdir})
  gtest_discover_tests(${ARG_NAME}
    WORKING_DIRECTORY ${workdir}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "KORVANE_HOME=${workdir}/home")
endfunction()

# What keeps the cost of a build low as the code grows: the compiler cache (set
# up so that any clone of the tree shares it), a fast linker, light debug
# information, unity batches and precompiled headers. Each has a switch, and a
# build with every switch off is the plain one.

option(KORVANE_UNITY_BUILD "Compile each target's sources in batches" ON)
set(KORVANE_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")
option(KORVANE_PCH "Precompile the standard and test-framework headers" ON)
option(KORVANE_FAST_LINKER "Link with mold, or else lld, when installed" ON)
option(KORVANE_LINE_DEBUG_INFO "Line tables only (-g1) for RelWithDebInfo: backtraces, not variables" ON)
option(KORVANE_LIGHT_TEST_OPTIMIZATION "Optimise test code for debugging (-Og), not speed: half its compile time" ON)
option(KORVANE_COST_LAUNCHER "Record each compile's CPU time for scripts/build_cost.py" OFF)

# Compiler launchers: the cost recorder (when asked for), then ccache. ccache
# takes the source directory as its base, so the paths it hashes are relative
# and a fresh clone anywhere on the machine hits what another clone cached; the
# working directory stays out of the hash for the same reason (debug information
# may then name another clone's build directory).
find_program(KORVANE_CCACHE ccache)
set(korvane_launcher)
if(KORVANE_COST_LAUNCHER)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(korvane_launcher ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/build_cost.py launch)
  set(CMAKE_CXX_LINKER_LAUNCHER ${korvane_launcher})
  set(CMAKE_C_LINKER_LAUNCHER ${korvane_launcher})
endif()
if(KORVANE_CCACHE)
  list(APPEND korvane_launcher env
       CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
       CCACHE_NOHASHDIR=true
       CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
       ${KORVANE_CCACHE})
endif()
if(korvane_launcher)
  set(CMAKE_C_COMPILER_LAUNCHER ${korvane_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${korvane_launcher})
endif()

if(KORVANE_FAST_LINKER)
  find_program(KORVANE_MOLD mold)
  find_program(KORVANE_LLD ld.lld)
  if(KORVANE_MOLD)
    add_link_options(-fuse-ld=mold)
  elseif(KORVANE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

if(KORVANE_LINE_DEBUG_INFO)
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_RELWITHDEBINFO "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_C_FLAGS_RELWITHDEBINFO "${CMAKE_C_FLAGS_RELWITHDEBINFO}")
endif()

# Test code gains nothing from full optimisation (the libraries under test keep
# theirs) and the test-framework macros make it the dearest code to optimise.
set(KORVANE_TEST_COMPILE_OPTIONS)
if(KORVANE_LIGHT_TEST_OPTIMIZATION)
  set(KORVANE_TEST_COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:-Og>)
endif()

# Headers nearly every unit includes, compiled once per kind of target. The
# anchors are built with the same flags as their users (position-independent
# and hidden for libraries, position-independent executables for tests), which
# GCC requires before it takes a precompiled header.
set(KORVANE_PCH_STANDARD_HEADERS
  <algorithm> <array> <chrono> <cstddef> <cstdint> <cstring> <functional> <map>
  <memory> <optional> <set> <stdexcept> <string> <string_view> <unordered_map>
  <utility> <variant> <vector>)

function(korvane_pch_anchor kind)
  set(anchor korvane_${kind}_pch)
  if(TARGET ${anchor})
    return()
  endif()
  set(source ${CMAKE_BINARY_DIR}/pch/${kind}_anchor.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Anchors the precompiled header shared by the ${kind} targets.\n")
  endif()
  add_library(${anchor} OBJECT ${source})
  if(kind STREQUAL "library")
    set_target_properties(${anchor} PROPERTIES
      POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_precompile_headers(${anchor} PRIVATE ${KORVANE_PCH_STANDARD_HEADERS})
  else()
    set_target_properties(${anchor} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${anchor} PRIVATE -fPIE ${KORVANE_TEST_COMPILE_OPTIONS})
    target_link_libraries(${anchor} PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(${anchor} PRIVATE ${KORVANE_PCH_STANDARD_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
  endif()
endfunction()

# korvane_speed_up(<target> <library|test>)
#   Unity batches and the shared precompiled header for one of the system's targets.
function(korvane_speed_up target kind)
  if(kind STREQUAL "test")
    target_compile_options(${target} PRIVATE ${KORVANE_TEST_COMPILE_OPTIONS})
  endif()
  if(KORVANE_PCH)
    korvane_pch_anchor(${kind})
    target_precompile_headers(${target} REUSE_FROM korvane_${kind}_pch)
  endif()
  if(KORVANE_UNITY_BUILD)
    # At the end of the directory, so sources added after the target is made join too.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL korvane_unity_batches [[${target}]])")
  endif()
endfunction()

# Unity batches of our own rather than CMake's: CMake's batch files include each
# source by its absolute path, which would give every clone of the tree its own
# cache entries. These include the sources relative to the include roots (the
# source tree and the generated tree). A source marked SKIP_UNITY_BUILD_INCLUSION
# compiles on its own, as do sources outside both trees.
function(korvane_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batched)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${source})
      set(source ${source_dir}/${source})
    endif()
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      continue()
    endif()
    set(root ${CMAKE_BINARY_DIR}/generated)
    cmake_path(IS_PREFIX root ${source} NORMALIZE in_root)
    if(NOT in_root)
      set(root ${CMAKE_SOURCE_DIR})
      cmake_path(IS_PREFIX root ${source} NORMALIZE in_root)
    endif()
    if(NOT in_root)
      continue()
    endif()
    file(RELATIVE_PATH relative ${root} ${source})
    list(APPEND batched "${relative}|${source}")
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    return()
  endif()
  list(SORT batched)
  set(batch_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.unity)
  set(index 0)
  set(in_batch 0)
  set(text "")
  set(batch_files)
  foreach(entry IN LISTS batched)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 relative)
    list(GET entry 1 source)
    string(APPEND text "#include \"${relative}\"\n")
    set_source_files_properties(${source} PROPERTIES HEADER_FILE_ONLY ON)
    math(EXPR in_batch "${in_batch} + 1")
    if(in_batch EQUAL KORVANE_UNITY_BATCH_SIZE)
      korvane_write_if_changed(${batch_dir}/batch_${index}.cpp "${text}")
      list(APPEND batch_files ${batch_dir}/batch_${index}.cpp)
      math(EXPR index "${index} + 1")
      set(in_batch 0)
      set(text "")
    endif()
  endforeach()
  if(in_batch GREATER 0)
    korvane_write_if_changed(${batch_dir}/batch_${index}.cpp "${text}")
    list(APPEND batch_files ${batch_dir}/batch_${index}.cpp)
  endif()
  # A class of one source using another's file-local type is fine in a batch.
  set_source_files_properties(${batch_files} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  target_sources(${target} PRIVATE ${batch_files})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
endfunction()

# Rewrites a file only when its text changes, so a new configure rebuilds nothing.
function(korvane_write_if_changed path text)
  set(text "// Unity batch written by the build. Do not edit.\n${text}")
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${path} "${text}")
endfunction()

# korvane_compile_alone(<source>...)
#   Keeps sources of the current directory out of the unity batches (e.g. one that
#   shares a file-local name with another). A name that no longer exists stops
#   the configure, so a renamed source cannot slip back into a batch unnoticed.
function(korvane_compile_alone)
  foreach(source IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${source})
      message(FATAL_ERROR "korvane_compile_alone: ${CMAKE_CURRENT_SOURCE_DIR}/${source} does not exist")
    endif()
    set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
endfunction()

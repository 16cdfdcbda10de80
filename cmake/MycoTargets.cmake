# Helpers every folder uses, so warnings, include roots and test wiring are written once.

# Our code compiles clean with these on; third-party headers come in as system headers.
function(myco_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
  if(MYCO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# myco_module(engine_core SOURCES a.cpp b.cpp DEPS engine_x PRIVATE_DEPS SDL2::SDL2)
# One static library per engine module or game subsystem; the repository root is the include root.
function(myco_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  myco_warnings(${name})
endfunction()

# myco_test(core_test SOURCES x_test.cpp DEPS engine_core)
# A GoogleTest executable whose cases ctest lists one by one.
function(myco_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE MYCO_ASSET_DIR="${MYCO_ASSET_DIR}"
                                             MYCO_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  myco_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
endfunction()

# myco_bench(physics_bench DEPS engine_physics2d): bench/<name>.cpp, a program that prints `name: value` lines.
function(myco_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES ${name}.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} bench_support benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE MYCO_ASSET_DIR="${MYCO_ASSET_DIR}")
  myco_warnings(${name})
endfunction()

# Every folder below `dir` with a CMakeLists.txt of its own joins the build, so a new module needs no
# edit of its parent. MYCO_SKIP lists folders (relative to the repository root) to leave out while
# someone is halfway through them.
set(MYCO_SKIP "" CACHE STRING "Folders to leave out of the build, e.g. engine/render;tests/engine/render")
function(myco_add_subfolders dir)
  file(GLOB_RECURSE lists RELATIVE ${dir} ${dir}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file ${lists})
    get_filename_component(sub ${list_file} DIRECTORY)
    file(RELATIVE_PATH from_root ${PROJECT_SOURCE_DIR} ${dir}/${sub})
    if(NOT from_root IN_LIST MYCO_SKIP)
      add_subdirectory(${dir}/${sub})
    endif()
  endforeach()
endfunction()

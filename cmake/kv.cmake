# Small helpers so that every library, test, benchmark and fuzzer is declared the same way.
#
#   kv_library(cos SOURCES a.cpp b.cpp DEPS kv::filters tl::expected)
#     -> static library kv_cos, alias kv::cos, include root libs/
#   kv_test(cos SOURCES tests/a_test.cpp DEPS kv::cos)
#     -> executable kv_cos_tests, registered with ctest
#   kv_bench(name SOURCES ... DEPS ...)   (only with KV_BENCH)
#   kv_fuzzer(name SOURCES ... DEPS ...)  (only with KV_FUZZ)

set(KV_TESTDATA_DIR "${CMAKE_SOURCE_DIR}/../shared/testdata" CACHE PATH "Public test-suite PDFs")

function(kv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(kv_${name} STATIC ${ARG_SOURCES})
  add_library(kv::${name} ALIAS kv_${name})
  target_include_directories(kv_${name} PUBLIC ${CMAKE_SOURCE_DIR}/libs)
  target_link_libraries(kv_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS} kv_warnings)
endfunction()

function(kv_test name)
  if(NOT KV_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(kv_${name}_tests ${ARG_SOURCES})
  target_link_libraries(kv_${name}_tests PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock kv_warnings)
  target_compile_definitions(kv_${name}_tests PRIVATE
    KV_TESTDATA_DIR="${KV_TESTDATA_DIR}"
    KV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(kv_${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

function(kv_bench name)
  if(NOT KV_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(kv_bench_${name} ${ARG_SOURCES})
  target_link_libraries(kv_bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark_main kv_warnings)
  target_compile_definitions(kv_bench_${name} PRIVATE
    KV_TESTDATA_DIR="${KV_TESTDATA_DIR}" KV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

function(kv_fuzzer name)
  if(NOT KV_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(kv_fuzz_${name} ${ARG_SOURCES})
  target_compile_options(kv_fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(kv_fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(kv_fuzz_${name} PRIVATE ${ARG_DEPS})
endfunction()

# A library whose sources are every *.cpp of its folder and whose tests are every
# tests/*.cpp, so adding a file never means editing a list.
#   kv_glob_library(cos DEPS kv::filters kv::crypt)
function(kv_glob_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;TEST_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(srcs)
    kv_library(${name} SOURCES ${srcs} DEPS ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
  else()
    add_library(kv_${name} INTERFACE)
    add_library(kv::${name} ALIAS kv_${name})
    target_include_directories(kv_${name} INTERFACE ${CMAKE_SOURCE_DIR}/libs)
    target_link_libraries(kv_${name} INTERFACE ${ARG_DEPS})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    kv_test(${name} SOURCES ${tests} DEPS kv::${name} ${ARG_TEST_DEPS})
  endif()
endfunction()

# Adds the sources of a library's subfolders (SUBDIRS a b -> a/*.cpp, b/*.cpp) to
# the library and their tests (a/tests/*.cpp, ...) to its test program, so a large
# library can keep one folder per area.
#   kv_library_subdirs(desktop-ui SUBDIRS app view commands)
function(kv_library_subdirs name)
  cmake_parse_arguments(ARG "" "" "SUBDIRS" ${ARGN})
  foreach(sub IN LISTS ARG_SUBDIRS)
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
    if(srcs)
      target_sources(kv_${name} PRIVATE ${srcs})
    endif()
    if(TARGET kv_${name}_tests)
      file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/tests/*.cpp)
      if(tests)
        target_sources(kv_${name}_tests PRIVATE ${tests})
      endif()
    endif()
  endforeach()
endfunction()

# Compiler settings and helper functions shared by every folder of the tree.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)

# One floating-point model in every build, so recorded input replays identically everywhere.
add_compile_options(-msse2 -mfpmath=sse -ffp-contract=off -Wall -Wextra -Wno-unused-parameter)

if(WIN32)
  set(QV_WINDOWS ON)
  # Sources are UTF-8; the system's texts are Shift-JIS in the binaries.
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-finput-charset=UTF-8> $<$<COMPILE_LANGUAGE:C,CXX>:-fexec-charset=CP932>)
  add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601 DIRECTINPUT_VERSION=0x0800)
  # Every deliverable carries its C and C++ runtimes: a game module must load with nothing beside it.
  add_link_options(-static -static-libgcc -static-libstdc++ -Wl,--enable-stdcall-fixup)
  set(QV_DEPS_PREFIX /opt/qvdeps/${QV_TRIPLET})
else()
  set(QV_WINDOWS OFF)
  # Coverage instrumentation everywhere, so the fuzz targets see inside the libraries they call. The Windows
  # builds' host tools only write the sample data: the native build runs the same builder under the
  # sanitizers.
  if(NOT QV_HOST_TOOLS_ONLY)
    add_compile_options(-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-omit-frame-pointer
      -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
  endif()
endif()

set(QV_DIST_DIR ${CMAKE_SOURCE_DIR}/dist/${QV_BUILD_NAME})

# What a user runs, without the test programs: every deliverable and the sample data (tools/run.sh).
add_custom_target(deliverables)

# qv_deliverable(target [SUBDIR dir] [SUFFIX .ext]): places a shipped program or library in dist/<build>/.
function(qv_deliverable target)
  add_dependencies(deliverables ${target})
  cmake_parse_arguments(A "" "SUBDIR;SUFFIX" "" ${ARGN})
  set(dir ${QV_DIST_DIR})
  if(A_SUBDIR)
    set(dir ${dir}/${A_SUBDIR})
  endif()
  set_target_properties(${target} PROPERTIES PREFIX "" RUNTIME_OUTPUT_DIRECTORY ${dir} LIBRARY_OUTPUT_DIRECTORY ${dir})
  if(A_SUFFIX)
    set_target_properties(${target} PROPERTIES SUFFIX ${A_SUFFIX})
  endif()
endfunction()

# qv_test(name SOURCES ... [LIBS ...] [WINE_ONLY] [TIMEOUT s]): one GoogleTest program, one ctest entry.
# Windows tests run on a Wine bench (tools/wine-bench) that ctest hands them, one test per bench at a time;
# ctest starts and stops the benches around them (tests/CMakeLists.txt).
function(qv_test name)
  if(NOT QV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "WINE_ONLY" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(A_WINE_ONLY AND NOT QV_WINDOWS)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  if(QV_WINDOWS)
    # A fatal failure ends the test at once, in a helper function too (tests/support/TestMain.cpp).
    target_link_libraries(${name} PRIVATE qv_testsupport qv_testmain)
    # A Windows test's own code drives the product's optimized libraries and looks at what they did: built
    # without optimization the tests run as fast, and the Windows build takes an eighth less compiling. The
    # native tests stay optimized, as some of them measure pictures pixel by pixel under the sanitizers.
    target_compile_options(${name} PRIVATE -O0)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  # GoogleTest is most of what a test source costs to compile: the first test program precompiles it with
  # the standard headers most tests include, and every later one, compiled with the same flags, takes that
  # header. Not windows.h: its macros (LoadImage, far, ...) would rename the tests' calls of the product's
  # own functions. The product's own code is compiled without it.
  get_property(pch_donor GLOBAL PROPERTY QV_TEST_PCH_DONOR)
  if(pch_donor)
    target_precompile_headers(${name} REUSE_FROM ${pch_donor})
  else()
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <algorithm> <cstdint> <cstdio> <cstring>
      <filesystem> <functional> <memory> <string> <vector>)
    set_property(GLOBAL PROPERTY QV_TEST_PCH_DONOR ${name})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 240)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT})
  if(QV_WINDOWS)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_bench RESOURCE_GROUPS winebench:1
      ENVIRONMENT "QV_BENCH_DIR=${CMAKE_BINARY_DIR}/bench;QV_RUN_TIMEOUT=${A_TIMEOUT}")
    # tools/wine-run starts it through the launcher beside it.
    add_dependencies(${name} wine_launch)
  endif()
endfunction()

# qv_scene_test(name SOURCES ... [LIBS ...] [TIMEOUT s]): a Windows test program on the scene bench
# (tests/support/SceneBench.h). The program carries the version block the start-up asks of a module.
function(qv_scene_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  # A limit for a hang, not for speed: the test shares the machine with another on the next bench.
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 600)
  endif()
  qv_test(${name} WINE_ONLY TIMEOUT ${A_TIMEOUT} SOURCES ${A_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/SceneBench.rc
    LIBS qv_scenebench ${A_LIBS})
  if(TARGET ${name})
    add_dependencies(${name} QvGMCD sampledata)
  endif()
endfunction()

# qv_fuzz(name SOURCES ... [LIBS ...]): a libFuzzer target (native build only). ctest runs it for
# QV_FUZZ_SECONDS (default 15) from the seed files in tests/<area>/corpus/<name>/ when that folder exists.
set(QV_FUZZ_SECONDS 15 CACHE STRING "Seconds each fuzz target runs under ctest")
function(qv_fuzz name)
  if(QV_WINDOWS OR NOT QV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${A_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${A_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  set(work ${CMAKE_BINARY_DIR}/fuzz/corpus_${name})
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  file(MAKE_DIRECTORY ${work})
  set(dirs ${work})
  if(EXISTS ${seeds})
    list(APPEND dirs ${seeds})
  endif()
  add_test(NAME fuzz_${name} COMMAND fuzz_${name} -max_total_time=${QV_FUZZ_SECONDS} -rss_limit_mb=2048
    -timeout=10 -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz/${name}- ${dirs})
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 300 LABELS fuzz)
endfunction()

# qv_precompile_windows_headers(target ...): on the Windows builds the targets, whose sources nearly all
# include windows.h and most of them Direct3D, take one header of those and the standard library's most used
# ones, precompiled once per build: parsing them was most of each such source's compile time. Only these:
# loading the precompiled header (some 100 MB) costs a source that includes none of it more than it saves.
function(qv_precompile_windows_headers)
  if(NOT QV_WINDOWS)
    return()
  endif()
  set(headers <windows.h> <mmsystem.h> <d3d9.h> <d3dx9.h> <dsound.h> <dinput.h> <cmath> <cstdint> <cstdio>
    <cstdlib> <list> <map> <memory> <string> <vector>)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/pch/windows.cpp CONTENT "")
  add_library(qv_pch_windows OBJECT ${CMAKE_BINARY_DIR}/pch/windows.cpp)
  target_precompile_headers(qv_pch_windows PRIVATE ${headers})
  foreach(target IN LISTS ARGN)
    target_precompile_headers(${target} REUSE_FROM qv_pch_windows)
  endforeach()
endfunction()

# Helpers that turn a folder into a library or a test program.

# Flags every first-party target gets.
add_library(tbx_warnings INTERFACE)
target_compile_options(tbx_warnings INTERFACE -Wall -Wextra -Wpedantic
  $<$<BOOL:${TBX_WERROR}>:-Werror>)
if(TBX_SANITIZE)
  target_compile_options(tbx_warnings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  # GCC's flow analysis under the sanitizers reports uninitialised values inside libstdc++
  # (std::regex, std::function) that are not there; the warning stays on in the other builds.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(tbx_warnings INTERFACE -Wno-maybe-uninitialized)
  endif()
  target_link_options(tbx_warnings INTERFACE -fsanitize=address,undefined)
endif()

# tbx_module(<target> <folder> [DEPS <targets>...])
# Every .cpp under <folder> (recursively) becomes part of <target>. A folder without sources yet
# gives an interface library, so later modules can already depend on it.
function(tbx_module target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE tbx_warnings)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    tbx_use_pch(${target} tbx_pch_library)
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# tbx_test_folder(<target> <folder> DEPS <targets>...)
# One GoogleTest program per test folder; each test case is its own CTest test.
function(tbx_test_folder target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} tbx_testsupport GTest::gtest GTest::gmock
    GTest::gtest_main tbx_warnings)
  tbx_use_pch(${target} tbx_pch_test)
  # Where the sources and built assets are comes from the shared test main (tests/support).
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()

# Shared precompiled headers: the standard and third-party headers nearly every file reads, parsed
# once per kind of target instead of once per file. Relies on CMake's target_precompile_headers.
#
# A precompiled header is only usable by a compile with the same code-generation flags (GCC checks
# -fPIC against -fPIE, the sanitizers, the language level), so there is one holder per kind:
# libraries (-fPIC), programs (-fPIE), test programs (-fPIE, GoogleTest). A target that shares a
# holder's header with other flags fails loudly: CMake adds -Winvalid-pch, an error under -Werror.
# Only third-party headers go in: a project header here would rebuild everything when it changes.

set(TBX_PCH_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <filesystem> <functional> <map> <memory>
  <optional> <string> <string_view> <unordered_map> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/matrix_transform.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)

# tbx_pch_holder(<target> OBJECT|EXECUTABLE LIBS <targets>... HEADERS <headers>...)
# A target with one empty source that builds the precompiled header others reuse. OBJECT gives
# library flags (-fPIC), EXECUTABLE program flags (-fPIE).
function(tbx_pch_holder target kind)
  cmake_parse_arguments(ARG "" "" "LIBS;HEADERS" ${ARGN})
  set(source ${PROJECT_BINARY_DIR}/pch/${target}.cpp)
  if(kind STREQUAL "EXECUTABLE")
    file(CONFIGURE OUTPUT ${source} CONTENT "// Builds the shared precompiled header.\nint main() { return 0; }\n")
    add_executable(${target} ${source})
  else()
    file(CONFIGURE OUTPUT ${source} CONTENT "// Builds the shared precompiled header.\n")
    add_library(${target} OBJECT ${source})
  endif()
  target_link_libraries(${target} PRIVATE tbx_warnings ${ARG_LIBS})
  target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
endfunction()

# tbx_use_pch(<target> <holder>)
# <target> compiles with <holder>'s precompiled header, when precompiled headers are on.
function(tbx_use_pch target holder)
  if(TBX_PCH)
    target_precompile_headers(${target} REUSE_FROM ${holder})
  endif()
endfunction()

if(TBX_PCH)
  tbx_pch_holder(tbx_pch_library OBJECT LIBS glm::glm nlohmann_json::nlohmann_json
    HEADERS ${TBX_PCH_HEADERS})
  tbx_pch_holder(tbx_pch_program EXECUTABLE LIBS glm::glm nlohmann_json::nlohmann_json
    HEADERS ${TBX_PCH_HEADERS})
  if(TBX_BUILD_TESTS)
    tbx_pch_holder(tbx_pch_test EXECUTABLE
      LIBS glm::glm nlohmann_json::nlohmann_json GTest::gtest
      HEADERS ${TBX_PCH_HEADERS} <gtest/gtest.h>)
  endif()
endif()

# The web build's libraries: SDL2, Bullet, FreeType and SQLite built by scripts/deps-web.sh from
# Debian's sources into TBX_WEB_PREFIX; GLM, nlohmann-json and stb are the Debian headers, reached
# through links in that prefix (the host's /usr/include itself must not be on the path: its libc
# headers would shadow emscripten's). The targets carry the desktop's names, so the modules' lists
# of what they link are the same for both builds.
if(NOT TBX_WEB_PREFIX)
  message(FATAL_ERROR "TBX_WEB_PREFIX is not set: configure the web build through `make web` (scripts/deps-web.sh builds the libraries)")
endif()
set(tbx_web_include ${TBX_WEB_PREFIX}/include)
set(tbx_web_lib ${TBX_WEB_PREFIX}/lib)

function(tbx_web_library target)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARG_LIBS})
    if(NOT EXISTS ${tbx_web_lib}/lib${lib}.a)
      message(FATAL_ERROR "${tbx_web_lib}/lib${lib}.a is missing: run scripts/deps-web.sh")
    endif()
    list(APPEND libs ${tbx_web_lib}/lib${lib}.a)
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${ARG_INCLUDES}" INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_COMPILE_OPTIONS "${ARG_OPTIONS}")
endfunction()

add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
tbx_web_library(SDL2::SDL2 INCLUDES ${tbx_web_include} ${tbx_web_include}/SDL2 LIBS SDL2)
# GL ES 3.0 through WebGL 2; the renderer's loader calls map onto it (engine/platform/web/compat).
tbx_web_library(PkgConfig::EPOXY INCLUDES ${PROJECT_SOURCE_DIR}/engine/platform/web/compat)
tbx_web_library(glm::glm INCLUDES ${tbx_web_include}/tbx-headers)
tbx_web_library(nlohmann_json::nlohmann_json INCLUDES ${tbx_web_include}/tbx-headers)
tbx_web_library(SQLite::SQLite3 INCLUDES ${tbx_web_include} LIBS sqlite3)
tbx_web_library(Freetype::Freetype INCLUDES ${tbx_web_include}/freetype2 LIBS freetype)
add_library(tbx_bullet INTERFACE)
target_include_directories(tbx_bullet SYSTEM INTERFACE ${tbx_web_include}/bullet)
target_link_libraries(tbx_bullet INTERFACE ${tbx_web_lib}/libBulletDynamics.a
  ${tbx_web_lib}/libBulletCollision.a ${tbx_web_lib}/libLinearMath.a)
add_library(tbx_stb INTERFACE)
target_include_directories(tbx_stb SYSTEM INTERFACE ${tbx_web_include}/tbx-headers/stb)

# libc++ 13 lacks <coroutine> and floating-point <charconv>; the compat folder fills them in, ahead
# of the toolchain's own headers (its <charconv> includes the real one after itself).
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/engine/platform/web/compat)
# clang 14 takes std::experimental's coroutine traits with a note that LLVM 15 drops them.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The routines' symmetric transfer (a coroutine resuming the next one as its last act) is a tail
# call: clang 14 emits it only with WebAssembly's tail calls (browsers: docs/web.md).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

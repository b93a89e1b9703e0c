# Sound step: tools/make_sounds.py synthesises the effects and the music loop into Sound/ of the
# build's assets ("Sound/click", "Sound/bgm", ...). Included by tools/CMakeLists.txt; outputs join
# TBX_ASSET_OUTPUTS.
find_package(Python3 COMPONENTS Interpreter)
if(NOT Python3_Interpreter_FOUND)
  message(FATAL_ERROR "python3 not found: it synthesises the sounds (tools/make_sounds.py)")
endif()

set(tbx_sound_dir ${PROJECT_BINARY_DIR}/assets/Sound)
set(tbx_sound_names click pick drop refuse merge star coin combo prop unlock win timeout fail bgm)
set(tbx_sound_files)
foreach(name ${tbx_sound_names})
  list(APPEND tbx_sound_files ${tbx_sound_dir}/${name}.wav)
endforeach()
add_custom_command(OUTPUT ${tbx_sound_files}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/make_sounds.py ${tbx_sound_dir}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make_sounds.py ${tbx_assets_stamp}
  COMMENT "Synthesising the sounds"
  VERBATIM)
list(APPEND TBX_ASSET_OUTPUTS ${tbx_sound_files})

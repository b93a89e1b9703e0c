# Art step: the SVG sprites in art/ui/ are rasterised to PNGs in the build's art/ui/ folder and
# packed, with their borders and pivots (art/ui/atlas.json), by tbx-atlas-pack into one tight page
# of the "UI" atlas (Atlas/UI/atlas.png and its listing atlas.json): start-up reads one image and
# packs nothing. The loading window's few sprites also get a page of their own (Atlas/Loading).
# The UI fonts (Quicksand, and WenQuanYi Micro Hei as the CJK fallback, subset to the glyphs the
# game's texts use) come from the system's font packages into Font/. Included by
# tools/CMakeLists.txt; outputs join TBX_ASSET_OUTPUTS.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install librsvg2-bin (scripts/deps.sh)")
endif()

add_executable(tbx_atlas_pack ${CMAKE_CURRENT_SOURCE_DIR}/atlas_pack/main.cpp)
set_target_properties(tbx_atlas_pack PROPERTIES OUTPUT_NAME tbx-atlas-pack RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)
target_link_libraries(tbx_atlas_pack PRIVATE eng_render tbx_warnings)
target_include_directories(tbx_atlas_pack PRIVATE ${PROJECT_SOURCE_DIR})

set(tbx_ui_art_dir ${PROJECT_BINARY_DIR}/art/UI)
set(tbx_ui_atlas_dir ${PROJECT_BINARY_DIR}/assets/Atlas/UI)
file(GLOB tbx_ui_svgs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/art/ui/*.svg)
set(tbx_ui_pngs)
foreach(svg ${tbx_ui_svgs})
  get_filename_component(name ${svg} NAME_WE)
  set(png ${tbx_ui_art_dir}/${name}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${tbx_ui_art_dir}
    COMMAND ${RSVG_CONVERT} --format=png --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Rasterising art/ui/${name}.svg"
    VERBATIM)
  list(APPEND tbx_ui_pngs ${png})
endforeach()

set(tbx_ui_art_listing ${tbx_ui_art_dir}/atlas.json)
add_custom_command(OUTPUT ${tbx_ui_art_listing}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${tbx_ui_art_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/art/ui/atlas.json ${tbx_ui_art_listing}
  DEPENDS ${PROJECT_SOURCE_DIR}/art/ui/atlas.json
  COMMENT "Copying the UI atlas borders"
  VERBATIM)

set(tbx_ui_page ${tbx_ui_atlas_dir}/atlas.png)
add_custom_command(OUTPUT ${tbx_ui_page} ${tbx_ui_atlas_dir}/atlas.json
  COMMAND $<TARGET_FILE:tbx_atlas_pack> ${tbx_ui_art_dir} ${tbx_ui_atlas_dir}
  DEPENDS tbx_atlas_pack ${tbx_ui_pngs} ${tbx_ui_art_listing} ${tbx_assets_stamp}
  COMMENT "Packing the UI atlas page"
  VERBATIM)
list(APPEND TBX_ASSET_OUTPUTS ${tbx_ui_page})

# The loading window's sprites again, in a small page of their own ("Loading"): the first frame
# draws that window from it while the UI page is still being decoded on a worker.
set(tbx_loading_sprites stars bar_bg)
set(tbx_loading_art_dir ${PROJECT_BINARY_DIR}/art/Loading)
set(tbx_loading_atlas_dir ${PROJECT_BINARY_DIR}/assets/Atlas/Loading)
set(tbx_loading_inputs)
set(tbx_loading_copies)
foreach(name ${tbx_loading_sprites})
  list(APPEND tbx_loading_inputs ${tbx_ui_art_dir}/${name}.png)
  list(APPEND tbx_loading_copies COMMAND ${CMAKE_COMMAND} -E copy ${tbx_ui_art_dir}/${name}.png ${tbx_loading_art_dir}/${name}.png)
endforeach()
set(tbx_loading_page ${tbx_loading_atlas_dir}/atlas.png)
add_custom_command(OUTPUT ${tbx_loading_page} ${tbx_loading_atlas_dir}/atlas.json
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${tbx_loading_art_dir}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${tbx_loading_art_dir}
  ${tbx_loading_copies}
  COMMAND ${CMAKE_COMMAND} -E copy ${tbx_ui_art_listing} ${tbx_loading_art_dir}/atlas.json
  COMMAND $<TARGET_FILE:tbx_atlas_pack> ${tbx_loading_art_dir} ${tbx_loading_atlas_dir}
  DEPENDS tbx_atlas_pack ${tbx_loading_inputs} ${tbx_ui_art_listing} ${tbx_assets_stamp}
  COMMENT "Packing the loading window's atlas page"
  VERBATIM)
list(APPEND TBX_ASSET_OUTPUTS ${tbx_loading_page})

# Fonts: the face name in the build's assets, and where the Debian package puts it. The fallback
# is subset (tools/fonts/subset_fallback.py) to what the tables, templates and the game's own
# strings can show (the language table's Chinese, Japanese, Korean and Cyrillic included): some
# 180 KB instead of the 5 MB collection.
set(tbx_fonts
  "Font/Quicksand-Bold.ttf|/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"
  "Font/Quicksand-Medium.ttf|/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf")
set(tbx_fallback_source /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
foreach(entry ${tbx_fonts})
  string(REPLACE "|" ";" parts ${entry})
  list(GET parts 0 target)
  list(GET parts 1 source)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "font ${source} not found: install fonts-quicksand (scripts/deps.sh)")
  endif()
  set(out ${PROJECT_BINARY_DIR}/assets/${target})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${out}
    DEPENDS ${source} ${tbx_assets_stamp}
    COMMENT "Copying font ${target}"
    VERBATIM)
  list(APPEND TBX_ASSET_OUTPUTS ${out})
endforeach()

find_program(PYFTSUBSET pyftsubset)
if(NOT PYFTSUBSET)
  message(FATAL_ERROR "pyftsubset not found: install fonttools (scripts/deps.sh)")
endif()
if(NOT EXISTS ${tbx_fallback_source})
  message(FATAL_ERROR "font ${tbx_fallback_source} not found: install fonts-wqy-microhei (scripts/deps.sh)")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(tbx_fallback_out ${PROJECT_BINARY_DIR}/assets/Font/Fallback/wqy-microhei.ttf)
file(GLOB_RECURSE tbx_text_sources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/assets/refdata/*.txt ${PROJECT_SOURCE_DIR}/assets/*.json
  ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/game/*.h ${PROJECT_SOURCE_DIR}/app/*.cpp ${PROJECT_SOURCE_DIR}/app/*.h)
# The whole collection, which earlier builds copied beside it, would be loaded as a second fallback.
add_custom_command(OUTPUT ${tbx_fallback_out}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${PROJECT_BINARY_DIR}/assets/Font/Fallback/wqy-microhei.ttc
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/fonts/subset_fallback.py ${PYFTSUBSET}
          ${PROJECT_SOURCE_DIR} ${tbx_fallback_source} ${tbx_fallback_out}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fonts/subset_fallback.py ${tbx_fallback_source} ${tbx_text_sources} ${tbx_assets_stamp}
  COMMENT "Subsetting the CJK fallback font"
  VERBATIM)
list(APPEND TBX_ASSET_OUTPUTS ${tbx_fallback_out})

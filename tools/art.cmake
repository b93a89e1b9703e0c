# Art step: the SVG sprites in art/ui/ become PNGs of the "UI" atlas (Atlas/UI/<name>.png, packed
# into one texture when the game loads the atlas), with its borders and pivots (atlas.json); the
# UI fonts (Quicksand, and WenQuanYi Micro Hei as the CJK fallback) are copied from the system's
# font packages into Font/. Included by tools/CMakeLists.txt; outputs join TBX_ASSET_OUTPUTS.
find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install librsvg2-bin (scripts/deps.sh)")
endif()

set(tbx_ui_atlas_dir ${PROJECT_BINARY_DIR}/assets/Atlas/UI)
file(GLOB tbx_ui_svgs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/art/ui/*.svg)
foreach(svg ${tbx_ui_svgs})
  get_filename_component(name ${svg} NAME_WE)
  set(png ${tbx_ui_atlas_dir}/${name}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${tbx_ui_atlas_dir}
    COMMAND ${RSVG_CONVERT} --format=png --output=${png} ${svg}
    DEPENDS ${svg} ${tbx_assets_stamp}
    COMMENT "Rasterising art/ui/${name}.svg"
    VERBATIM)
  list(APPEND TBX_ASSET_OUTPUTS ${png})
endforeach()

set(tbx_ui_atlas_listing ${tbx_ui_atlas_dir}/atlas.json)
add_custom_command(OUTPUT ${tbx_ui_atlas_listing}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/art/ui/atlas.json ${tbx_ui_atlas_listing}
  DEPENDS ${PROJECT_SOURCE_DIR}/art/ui/atlas.json ${tbx_assets_stamp}
  COMMENT "Copying the UI atlas listing"
  VERBATIM)
list(APPEND TBX_ASSET_OUTPUTS ${tbx_ui_atlas_listing})

# Fonts: the face name in the build's assets, and where the Debian package puts it.
set(tbx_fonts
  "Font/Quicksand-Bold.ttf|/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"
  "Font/Quicksand-Medium.ttf|/usr/share/fonts/truetype/quicksand/Quicksand-Medium.ttf"
  "Font/Fallback/wqy-microhei.ttc|/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")
foreach(entry ${tbx_fonts})
  string(REPLACE "|" ";" parts ${entry})
  list(GET parts 0 target)
  list(GET parts 1 source)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "font ${source} not found: install fonts-quicksand and fonts-wqy-microhei (scripts/deps.sh)")
  endif()
  set(out ${PROJECT_BINARY_DIR}/assets/${target})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${out}
    DEPENDS ${source} ${tbx_assets_stamp}
    COMMENT "Copying font ${target}"
    VERBATIM)
  list(APPEND TBX_ASSET_OUTPUTS ${out})
endforeach()

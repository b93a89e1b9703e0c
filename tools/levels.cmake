# Level scene step: the drawer, jar, floor, effect, interface, item and level templates (with the
# meshes and materials they use) are generated from art/levels/cabinets.txt and the shipped tables
# into the build's assets by tools/levels/gen_scene_prefabs.py. Included by tools/CMakeLists.txt;
# the output stamp joins TBX_ASSET_OUTPUTS. A layout that disagrees with the tables (rows against
# FloorNum, drawers and collectors against the template's name) fails the build, naming the line.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(tbx_levels_generator ${CMAKE_CURRENT_SOURCE_DIR}/levels/gen_scene_prefabs.py)
set(tbx_levels_stamp ${PROJECT_BINARY_DIR}/assets/Prefab/.generated)
add_custom_command(OUTPUT ${tbx_levels_stamp}
  COMMAND ${Python3_EXECUTABLE} ${tbx_levels_generator} ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/assets
  DEPENDS ${tbx_levels_generator} ${PROJECT_SOURCE_DIR}/art/levels/cabinets.txt
          ${PROJECT_SOURCE_DIR}/assets/refdata/levelprefabconfig.txt
          ${PROJECT_SOURCE_DIR}/assets/refdata/itemprefabconfig.txt ${tbx_assets_stamp}
  COMMENT "Generating the level scene templates"
  VERBATIM)
list(APPEND TBX_ASSET_OUTPUTS ${tbx_levels_stamp})

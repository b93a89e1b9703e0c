# The web page: the game as tamblerox.js + tamblerox.wasm, the built assets packed into
# tamblerox.data (fetched with a progress bar, mounted at /assets), and the page from web/, all in
# TBX_WEB_OUT (build/web). Included by app/CMakeLists.txt in the web build only.
if(NOT TBX_WEB_OUT)
  set(TBX_WEB_OUT ${PROJECT_BINARY_DIR}/web)
endif()
set_target_properties(tamblerox-app PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TBX_WEB_OUT} SUFFIX ".js")
target_link_options(tamblerox-app PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_tbx_page_hidden
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,addRunDependency,removeRunDependency
  -lidbfs.js
  --pre-js ${PROJECT_SOURCE_DIR}/web/pre.js
  "SHELL:--preload-file ${PROJECT_BINARY_DIR}/assets@/assets")
set_property(TARGET tamblerox-app APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/pre.js)
# The packed assets follow the asset steps; the link re-runs when they change.
set_property(TARGET tamblerox-app APPEND PROPERTY LINK_DEPENDS ${TBX_ASSET_OUTPUTS})

file(GLOB tbx_web_page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*.html ${PROJECT_SOURCE_DIR}/web/*.css)
set(tbx_web_page_outputs)
foreach(file ${tbx_web_page_files})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${TBX_WEB_OUT}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${TBX_WEB_OUT}/${name}
    DEPENDS ${file}
    COMMENT "Copying web/${name}"
    VERBATIM)
  list(APPEND tbx_web_page_outputs ${TBX_WEB_OUT}/${name})
endforeach()
add_custom_target(tbx_web_page ALL DEPENDS ${tbx_web_page_outputs})

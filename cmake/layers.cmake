# The layers, bottom up; each may include only itself and those listed. A library's
# build first runs the check, so an include that points the wrong way fails the build
# even where the header alone would have compiled.
function(vor_check_layer target folder portable)
  list(JOIN ARGN "," allowed)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.layer-checked)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DLAYER_DIR=${PROJECT_SOURCE_DIR}/${folder} "-DALLOWED=${folder},${allowed}"
            -DPORTABLE=${portable} -P ${PROJECT_SOURCE_DIR}/cmake/layer_includes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/layer_includes.cmake
    COMMENT "Checking the includes of ${folder}/" VERBATIM)
  add_custom_target(${target}_layer DEPENDS ${stamp})
  add_dependencies(${target} ${target}_layer)
endfunction()

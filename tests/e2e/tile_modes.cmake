# An actor with tile mode 1 repeats across the whole window from its own place, one with tile mode 2
# down it: the screen equals a project that lays the copies side by side by hand, at the versions
# before and after kinds, canvases and the view margin were stored.
set(work ${BINARY_DIR}/e2e/tile_modes)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

function(last_frame_hash name version out)
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${work}/${name}-${version}.dat
                          --dat -q --format-version ${version}
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} at ${version} exited with ${status}: ${errors}")
  endif()
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 5 --frame-hashes ${work}/${name}-${version}.hashes
                          --data ${work}/${name}-${version}.dat
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} at ${version} exited with ${status}: ${errors}")
  endif()
  file(STRINGS ${work}/${name}-${version}.hashes lines)
  list(GET lines -1 last)
  set(${out} "${last}" PARENT_SCOPE)
endfunction()

last_frame_hash(tile_modes_expected 29 expected)
foreach(version 9 14 22 28 29)
  last_frame_hash(tile_modes ${version} played)
  if(NOT played STREQUAL expected)
    message(FATAL_ERROR "tile modes at version ${version} draw another screen: ${played} / ${expected}")
  endif()
endforeach()

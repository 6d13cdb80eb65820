# An actor with tile mode 1 repeats across the whole window from its own place, one with tile mode 2
# down it: the screen equals a project that lays the copies side by side by hand, at the versions
# before and after kinds, canvases and the view margin were stored.
set(work ${BINARY_DIR}/e2e/tile_modes)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

pack_project_at(tile_modes_expected 29)
last_frame_hash(tile_modes_expected-v29 5 expected)
foreach(version 9 14 22 28 29)
  pack_project_at(tile_modes ${version})
  last_frame_hash(tile_modes-v${version} 5 played)
  if(NOT played STREQUAL expected)
    message(FATAL_ERROR "tile modes at version ${version} draw another screen: ${played} / ${expected}")
  endif()
endforeach()

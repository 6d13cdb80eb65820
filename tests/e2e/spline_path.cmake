# The spline path fixture packed at every format version that stores its records plays frame for
# frame the same (paths are read the same at every version, only their names' layout changes);
# unpacking gives every path as keys, and packing it again gives the same file.
set(work ${BINARY_DIR}/e2e/spline_path)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

expect_same_frames_at_versions(spline_path 48 9 14 22 23 26 28 29)
expect_repacked_unchanged(spline_path-v29.dat --dat)
file(READ ${work}/spline_path-v29.dat-project/game.json unpacked)
if(unpacked MATCHES "\"records\"")
  message(FATAL_ERROR "a path or an actor was kept as bytes instead of described")
endif()

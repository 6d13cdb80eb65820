# The actor scene fixture packed at every format version that stores its records plays frame for
# frame the same; unpacking and packing it again gives the same file.
set(work ${BINARY_DIR}/e2e/actor_scene)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

expect_same_frames_at_versions(actor_scene 8 9 14 22 23 26 28 29)
expect_repacked_unchanged(actor_scene-v29.dat --dat)
file(READ ${work}/actor_scene-v29.dat-project/game.json unpacked)
if(unpacked MATCHES "\"records\"")
  message(FATAL_ERROR "an actor of the scene was kept as bytes instead of described")
endif()

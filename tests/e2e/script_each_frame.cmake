# A Draw Actor script stored without a function name (the player makes one up) runs on every frame, not
# only on the first: the dot it moves is somewhere else on frame 20 than on frame 10.
set(work ${BINARY_DIR}/e2e/script_each_frame)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

pack_project(script_each_frame)
frame_hashes(script_each_frame 20 frames)
list(GET frames 9 tenth)
list(GET frames 19 twentieth)
if(tenth STREQUAL twentieth)
  message(FATAL_ERROR "frames 10 and 20 are the same picture: the Draw Actor script stopped running")
endif()

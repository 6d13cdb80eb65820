# Create Actor with a parent, a path and a creator: a child made with "Event Actor" as parent rides on
# its walking parent, one made with a named parent sits in that parent's frame, an actor made with a
# path walks it from where it was made, and its Create event reaches its maker as "Creator Actor".
# Every frame equals a project that stores those actors, parents and paths by hand.
set(work ${BINARY_DIR}/e2e/create_actor)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

foreach(name create_actor create_actor_expected)
  pack_project(${name})
  frame_hashes(${name} 25 hashes_${name})
endforeach()
if(NOT hashes_create_actor STREQUAL hashes_create_actor_expected)
  message(FATAL_ERROR "the created actors differ from the stored ones:\n${hashes_create_actor}\n"
                      "${hashes_create_actor_expected}")
endif()
